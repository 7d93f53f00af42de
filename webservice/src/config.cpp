/*
 * Reads the service's settings from JSON text or a file into a ServiceConfig. Both ways lead to
 * ReadConfig, which makes sure of a JSON object and runs ReadSettings inside base::ReadJson; there
 * the first bad setting throws base::JsonError and stops the reading. A setting that is left out
 * keeps the default already in the struct, and an unknown key is refused, so a misspelt name does
 * not pass unnoticed.
 */
#include "webservice/config.h"

#include <algorithm>
#include <thread>
#include <type_traits>

#include <fmt/format.h>

#include "base/json_reader.h"

namespace webservice {
namespace {

using base::JsonNode;

// The settings speak of themselves as "workers must be a whole number" (operators and their
// scripts know these words); base's reader says "workers: expected a whole number".
[[noreturn]] void Refuse(const JsonNode& setting, const std::string& problem) {
    throw base::JsonError({}, setting.Path() + " " + problem);
}

// Whole-number settings refuse fractions and values outside their range instead of truncating.
template <class T>
T Number(const JsonNode& setting, T minimum, T maximum) {
    // The type is tested first, so the string "8" is reported as not being a number and not as out
    // of range.
    if (!setting.Json().is_number()) {
        Refuse(setting, "must be a number");
    }
    if constexpr (std::is_integral_v<T>) {
        // False for 8.0 as well as for 8.5, since nlohmann::json keeps a number written with a
        // fraction as floating point.
        if (!setting.Json().is_number_integer()) {
            Refuse(setting, "must be a whole number");
        }
        // The reader's own range error is dropped on purpose: control falls through to the Refuse
        // at the end, which names the limits. With workers at 2000 the text is "workers is out of
        // range (0 to 1024)".
        try {
            return setting.Whole<T>(minimum, maximum);
        } catch (const base::JsonError&) {
        }
    } else {
        const auto value = setting.Double();
        if (value >= minimum && value <= maximum) {
            return value;
        }
    }
    Refuse(setting, fmt::format("is out of range ({} to {})", minimum, maximum));
}

template <class T>
void ReadNumber(const JsonNode& settings, const char* key, T& out, T minimum, T maximum) {
    // out is written only once Number has accepted the value. T is deduced from out and both
    // limits together, so they must have one type; calls whose limits are plain int for a wider
    // field name T themselves.
    if (const auto setting = settings.Find(key)) {
        out = Number(*setting, minimum, maximum);
    }
}

void ReadGames(const JsonNode& settings, ServiceConfig& config) {
    const auto games = settings.Find("games");
    if (!games) {
        return;
    }
    if (!games->Json().is_array()) {
        Refuse(*games, "must be a list of game ids");
    }
    // Cleared only when a list was given: an empty list leaves no games, while a missing key keeps
    // the default ones.
    config.games.clear();
    for (const auto& game : games->Items()) {
        // The element's error is caught and raised again under the name of the list, with the
        // element's own problem in brackets.
        try {
            config.games.push_back(Number<std::int32_t>(game, INT32_MIN, INT32_MAX));
        } catch (const base::JsonError& error) {
            Refuse(*games, std::string("must be a list of game ids (") + error.what() + ")");
        }
    }
}

ServiceConfig ReadSettings(const JsonNode& settings) {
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
    // A setting read below must also stand in kKnown, otherwise it is refused here before it is
    // read.
    for (const auto& [key, value] : settings.Json().items()) {
        if (std::find(kKnown.begin(), kKnown.end(), key) == kKnown.end()) {
            settings.Fail("unknown setting: " + key);
        }
    }
    ServiceConfig config;
    // 0 is allowed and leaves the size to WorkerCount.
    ReadNumber(settings, "workers", config.workers, 0, 1024);
    ReadNumber(settings, "keep_alive_seconds", config.keepAliveSeconds, 0, 3600);
    ReadNumber(settings, "keep_alive_max_requests", config.keepAliveMaxRequests, 1, 1'000'000);
    ReadNumber(settings, "header_timeout_seconds", config.headerTimeoutSeconds, 1, 3600);
    ReadNumber(settings, "read_timeout_seconds", config.readTimeoutSeconds, 1, 3600);
    ReadNumber(settings, "write_timeout_seconds", config.writeTimeoutSeconds, 1, 3600);
    ReadNumber(settings, "busy_timeout_ms", config.busyTimeoutMs, 0, 600'000);
    ReadNumber(settings, "listen_backlog", config.listenBacklog, 1, 65535);
    ReadNumber(settings, "max_connections", config.maxConnections, 1, 1'000'000);
    ReadNumber(settings, "connections_per_address", config.connectionsPerAddress, 1, 1'000'000);
    ReadNumber<std::size_t>(settings, "max_body_bytes", config.maxBodyBytes, 64, 8192);
    ReadNumber<std::size_t>(settings, "max_field_bytes", config.maxFieldBytes, 8, 4096);
    ReadNumber(settings, "max_nickname_letters", config.maxNicknameLetters, 1, 256);
    ReadNumber<std::int64_t>(settings, "max_score", config.maxScore, 1, 1'000'000'000'000);
    ReadNumber(settings, "ranking_rows", config.rankingRows, 1, 1000);
    // The limits are doubles like the field, so Number takes its second branch and accepts
    // fractions such as 0.5.
    ReadNumber(settings, "rate_limit_per_second", config.rateLimitPerSecond, 0.0, 1e9);
    ReadNumber(settings, "rate_limit_burst", config.rateLimitBurst, 0.0, 1e9);
    ReadNumber(settings, "default_game", config.defaultGame, INT32_MIN, INT32_MAX);
    ReadGames(settings, config);
    return config;
}

base::Result<ServiceConfig> ReadConfig(const base::Result<nlohmann::json>& json) {
    if (!json) {
        return base::Error{"the configuration is not a JSON object: " + json.Reason()};
    }
    if (!json->is_object()) {
        return base::Error{"the configuration is not a JSON object"};
    }
    // Past both tests json holds an object, which ReadSettings needs to walk its keys.
    return base::ReadJson([&] { return ReadSettings(JsonNode(*json)); });
}

}  // namespace

int ServiceConfig::WorkerCount() const {
    if (workers > 0) {
        return workers;
    }
    // Every keep-alive connection holds a worker, so the pool is wider than the core count.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // An unknown core count, reported as 0, was raised to 1 above. 2 cores give 8, lifted to 16; 8
    // cores give 32; 64 cores give 256, cut to 128. A configured count is returned earlier and is
    // not clamped.
    return std::clamp(cores * 4, 16, 128);
}

base::Result<ServiceConfig> ParseConfig(const std::string& text) {
    return ReadConfig(base::ParseJson(text));
}

base::Result<ServiceConfig> LoadConfigFile(const std::string& path) {
    const auto json = base::ReadJsonFile(path);
    if (!json) {
        // The file's reason names it already.
        return json.Failure();
    }
    // A file that could not be read or parsed has returned by now, so ReadConfig can refuse only
    // the content here.
    auto config = ReadConfig(json);
    if (!config) {
        // Reasons about the content do not say where the text came from, so the path is put in
        // front.
        return base::Error{path + ": " + config.Reason()};
    }
    return config;
}

}  // namespace webservice
