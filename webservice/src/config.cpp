#include "webservice/config.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>
#include <type_traits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace webservice {
namespace {

// Whole-number settings refuse fractions and values outside their range instead of truncating.
template <class T>
bool ReadNumber(const nlohmann::json& object, const char* key, T& out, T minimum, T maximum,
                std::string& error) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return true;
    }
    if (!found->is_number()) {
        error = std::string(key) + " must be a number";
        return false;
    }
    bool inRange = false;
    if constexpr (std::is_integral_v<T>) {
        if (!found->is_number_integer()) {
            error = std::string(key) + " must be a whole number";
            return false;
        }
        inRange = found->is_number_unsigned()
                      ? found->get<std::uint64_t>() <= static_cast<std::uint64_t>(maximum)
                      : found->get<std::int64_t>() >= static_cast<std::int64_t>(minimum) &&
                            found->get<std::int64_t>() <= static_cast<std::int64_t>(maximum);
    } else {
        const auto value = found->get<double>();
        inRange = value >= minimum && value <= maximum;
    }
    if (!inRange) {
        error = fmt::format("{} is out of range ({} to {})", key, minimum, maximum);
        return false;
    }
    out = found->get<T>();
    return true;
}

}  // namespace

int ServiceConfig::WorkerCount() const {
    if (workers > 0) {
        return workers;
    }
    // Every keep-alive connection holds a worker, so the pool is wider than the core count.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(cores * 4, 16, 128);
}

ConfigResult ParseConfig(const std::string& text) {
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return {std::nullopt, "the configuration is not a JSON object"};
    }
    static const std::vector<std::string> kKnown = {"workers",
                                                    "keep_alive_seconds",
                                                    "keep_alive_max_requests",
                                                    "header_timeout_seconds",
                                                    "read_timeout_seconds",
                                                    "write_timeout_seconds",
                                                    "busy_timeout_ms",
                                                    "max_connections",
                                                    "connections_per_address",
                                                    "listen_backlog",
                                                    "max_body_bytes",
                                                    "max_field_bytes",
                                                    "max_nickname_letters",
                                                    "max_score",
                                                    "ranking_rows",
                                                    "rate_limit_per_second",
                                                    "rate_limit_burst",
                                                    "games",
                                                    "default_game"};
    for (const auto& [key, value] : json.items()) {
        if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end()) {
            return {std::nullopt, "unknown setting: " + key};
        }
    }

    ServiceConfig config;
    std::string error;
    const bool ok =
        ReadNumber(json, "workers", config.workers, 0, 1024, error) &&
        ReadNumber(json, "keep_alive_seconds", config.keepAliveSeconds, 0, 3600, error) &&
        ReadNumber(json, "keep_alive_max_requests", config.keepAliveMaxRequests, 1, 1'000'000,
                   error) &&
        ReadNumber(json, "header_timeout_seconds", config.headerTimeoutSeconds, 1, 3600, error) &&
        ReadNumber(json, "read_timeout_seconds", config.readTimeoutSeconds, 1, 3600, error) &&
        ReadNumber(json, "write_timeout_seconds", config.writeTimeoutSeconds, 1, 3600, error) &&
        ReadNumber(json, "busy_timeout_ms", config.busyTimeoutMs, 0, 600'000, error) &&
        ReadNumber(json, "listen_backlog", config.listenBacklog, 1, 65535, error) &&
        ReadNumber(json, "max_connections", config.maxConnections, 1, 1'000'000, error) &&
        ReadNumber(json, "connections_per_address", config.connectionsPerAddress, 1, 1'000'000,
                   error) &&
        ReadNumber<std::size_t>(json, "max_body_bytes", config.maxBodyBytes, 64, 8192, error) &&
        ReadNumber<std::size_t>(json, "max_field_bytes", config.maxFieldBytes, 8, 4096, error) &&
        ReadNumber(json, "max_nickname_letters", config.maxNicknameLetters, 1, 256, error) &&
        ReadNumber<std::int64_t>(json, "max_score", config.maxScore, 1, 1'000'000'000'000, error) &&
        ReadNumber(json, "ranking_rows", config.rankingRows, 1, 1000, error) &&
        ReadNumber(json, "rate_limit_per_second", config.rateLimitPerSecond, 0.0, 1e9, error) &&
        ReadNumber(json, "rate_limit_burst", config.rateLimitBurst, 0.0, 1e9, error) &&
        ReadNumber(json, "default_game", config.defaultGame, INT32_MIN, INT32_MAX, error);
    if (!ok) {
        return {std::nullopt, error};
    }
    if (const auto games = json.find("games"); games != json.end()) {
        if (!games->is_array()) {
            return {std::nullopt, "games must be a list of game ids"};
        }
        config.games.clear();
        for (const auto& game : *games) {
            std::int32_t id = 0;
            const auto entry = nlohmann::json{{"games", game}};
            if (!ReadNumber(entry, "games", id, INT32_MIN, INT32_MAX, error)) {
                return {std::nullopt, "games must be a list of game ids (" + error + ")"};
            }
            config.games.push_back(id);
        }
    }
    return {config, {}};
}

ConfigResult LoadConfigFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        return {std::nullopt, "cannot read " + path};
    }
    std::stringstream text;
    text << file.rdbuf();
    auto result = ParseConfig(text.str());
    if (!result.config) {
        result.error = path + ": " + result.error;
    }
    return result;
}

}  // namespace webservice
