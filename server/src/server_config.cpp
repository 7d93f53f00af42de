#include "server/server_config.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

namespace server {
namespace {

using nlohmann::json;
using Reader = std::function<void(const json&, ServerConfig&)>;

template <typename T>
Reader Number(T ServerConfig::*field, T minimum) {
    return [field, minimum](const json& v, ServerConfig& c) {
        if (!v.is_number_integer() || v.get<std::int64_t>() < static_cast<std::int64_t>(minimum)) {
            throw std::runtime_error("must be a whole number of at least " +
                                     std::to_string(minimum));
        }
        c.*field = v.get<T>();
    };
}

Reader Seconds(double ServerConfig::*field) {
    return [field](const json& v, ServerConfig& c) {
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 3600) {
            throw std::runtime_error("must be a number of seconds from 0 to 3600");
        }
        c.*field = v.get<double>();
    };
}

Reader Rate(RateSetting ServerConfig::*field) {
    return [field](const json& v, ServerConfig& c) {
        if (!v.is_object() || !v.value("messages", json()).is_number_integer() ||
            !v.value("seconds", json()).is_number_integer() || v["messages"].get<int>() < 1 ||
            v["seconds"].get<int>() < 1) {
            throw std::runtime_error("must be {\"messages\": N, \"seconds\": S} with N, S >= 1");
        }
        c.*field = {v["messages"].get<int>(), v["seconds"].get<int>()};
    };
}

const std::map<std::string, Reader>& Readers() {
    static const std::map<std::string, Reader> readers = {
        {"password",
         [](const json& v, ServerConfig& c) {
             if (!v.is_string()) {
                 throw std::runtime_error("must be text");
             }
             c.password = v.get<std::string>();
         }},
        {"operators",
         [](const json& v, ServerConfig& c) {
             if (!v.is_array()) {
                 throw std::runtime_error("must be an array of addresses");
             }
             c.operators.clear();
             for (const auto& a : v) {
                 if (!a.is_string()) {
                     throw std::runtime_error("must be an array of addresses");
                 }
                 c.operators.push_back(a.get<std::string>());
             }
         }},
        {"keepEmptyRooms",
         [](const json& v, ServerConfig& c) {
             if (!v.is_boolean()) {
                 throw std::runtime_error("must be true or false");
             }
             c.keepEmptyRooms = v.get<bool>();
         }},
        {"coinRate", Number(&ServerConfig::coinRate, 1)},
        {"maxCoinRate", Number(&ServerConfig::maxCoinRate, 1)},
        {"maxClients", Number<std::size_t>(&ServerConfig::maxClients, 1)},
        {"peersPerAddress", Number<std::size_t>(&ServerConfig::peersPerAddress, 1)},
        {"maxRooms", Number<std::size_t>(&ServerConfig::maxRooms, 1)},
        {"gadgetIntervalSeconds", Number(&ServerConfig::gadgetIntervalSeconds, 1)},
        {"gadgetKinds", Number(&ServerConfig::gadgetKinds, 1)},
        {"maxGadgetsPerRoom", Number<std::size_t>(&ServerConfig::maxGadgetsPerRoom, 1)},
        {"nicknameLength", Number<std::size_t>(&ServerConfig::nicknameLength, 1)},
        {"tagLength", Number<std::size_t>(&ServerConfig::tagLength, 0)},
        {"roomNameLength", Number<std::size_t>(&ServerConfig::roomNameLength, 1)},
        {"roomPasswordLength", Number<std::size_t>(&ServerConfig::roomPasswordLength, 1)},
        {"chatLength", Number<std::size_t>(&ServerConfig::chatLength, 1)},
        {"lobbyMessageLength", Number<std::size_t>(&ServerConfig::lobbyMessageLength, 1)},
        {"announcementBytes", Number<std::size_t>(&ServerConfig::announcementBytes, 1)},
        {"upgradeListBytes", Number<std::size_t>(&ServerConfig::upgradeListBytes, 1)},
        {"chatRate", Rate(&ServerConfig::chatRate)},
        {"lobbyMessageRate", Rate(&ServerConfig::lobbyMessageRate)},
        {"respawnDelaySeconds", Seconds(&ServerConfig::respawnDelaySeconds)},
        {"lifeRequestRate", Rate(&ServerConfig::lifeRequestRate)},
        {"killCreditRate", Rate(&ServerConfig::killCreditRate)},
        {"killerGraceSeconds", Seconds(&ServerConfig::killerGraceSeconds)},
        {"malformedLimit", Number(&ServerConfig::malformedLimit, 1)},
        {"timeoutMs", Number<std::uint32_t>(&ServerConfig::timeoutMs, 500)},
        {"statsIntervalSeconds", Number(&ServerConfig::statsIntervalSeconds, 1)},
    };
    return readers;
}

}  // namespace

netlib::Result<ServerConfig> ParseServerConfig(const std::string& jsonText) {
    const json root = json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return netlib::Error{"the configuration is not a JSON object"};
    }
    ServerConfig config;
    for (const auto& [key, value] : root.items()) {
        auto reader = Readers().find(key);
        if (reader == Readers().end()) {
            return netlib::Error{"unknown setting '" + key + "'"};
        }
        try {
            reader->second(value, config);
        } catch (const std::exception& e) {
            return netlib::Error{"setting '" + key + "' " + e.what()};
        }
    }
    if (config.coinRate > config.maxCoinRate) {
        return netlib::Error{"setting 'coinRate' is above 'maxCoinRate'"};
    }
    return config;
}

netlib::Result<ServerConfig> LoadServerConfig(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return netlib::Error{"cannot read " + path};
    }
    std::stringstream text;
    text << in.rdbuf();
    auto config = ParseServerConfig(text.str());
    if (!config) {
        return netlib::Error{path + ": " + config.ErrorMessage()};
    }
    return config;
}

}  // namespace server
