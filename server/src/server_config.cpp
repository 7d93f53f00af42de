/*
 * Turns JSON settings into a ServerConfig. LoadServerConfig reads the file and hands its text to
 * ParseServerConfig, which looks up each key in a table of small reader functions, and each of
 * these checks one value and stores it in its field. A value that breaks a rule ends the reading,
 * and the reason comes back as an error result.
 */
#include "server/server_config.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "base/json_reader.h"

namespace server {
namespace {

using base::JsonNode;
using Reader = std::function<void(const JsonNode&, ServerConfig&)>;

// Builds a reader for one whole-number field, with the lowest value it accepts. T is deduced from
// both arguments, so a field that is not an int needs it spelled out: a std::size_t field and the
// literal 1 would not agree.
template <typename T>
Reader Number(T ServerConfig::*field, T minimum) {
    return [field, minimum](const JsonNode& v, ServerConfig& c) { c.*field = v.Whole<T>(minimum); };
}

// Both limits are allowed: 0 and 3600 pass, 3600.5 fails.
Reader Seconds(double ServerConfig::*field) {
    return [field](const JsonNode& v, ServerConfig& c) {
        const double seconds = v.Double();
        if (seconds < 0 || seconds > 3600) v.Fail("must be a number of seconds from 0 to 3600");
        c.*field = seconds;
    };
}

// Expects an object with both parts, such as {"messages": 5, "seconds": 10}, each at least 1.
Reader Rate(RateSetting ServerConfig::*field) {
    return [field](const JsonNode& v, ServerConfig& c) {
        c.*field = {v["messages"].Whole<int>(1), v["seconds"].Whole<int>(1)};
    };
}

const std::map<std::string, Reader>& Readers() {
    // Built once, on the first call. A setting has to be listed here to be accepted, since a key
    // without an entry is an error. The second argument of Number is the minimum, so tagLength may
    // be 0 while the other lengths start at 1.
    static const std::map<std::string, Reader> readers = {
        {"password", [](const JsonNode& v, ServerConfig& c) { c.password = v.String(); }},
        {"operators", [](const JsonNode& v, ServerConfig& c) { c.operators = v.StringList(); }},
        {"keepEmptyRooms", [](const JsonNode& v, ServerConfig& c) { c.keepEmptyRooms = v.Bool(); }},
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

base::Result<ServerConfig> ParseServerConfig(const std::string& jsonText) {
    const auto root = base::ParseJson(jsonText);
    // Text that does not parse and valid JSON of another type, such as a list, get the same
    // answer.
    if (!root || !root->is_object()) {
        return base::Error{"the configuration is not a JSON object"};
    }
    auto read = base::ReadJson([&] {
        ServerConfig config;
        const JsonNode settings(*root);
        // Goes through the keys that are present, so a setting left out keeps the default from
        // ServerConfig, and {} gives the defaults throughout.
        for (const auto& [key, value] : root->items()) {
            auto reader = Readers().find(key);
            // Refusing unknown keys makes a misspelt setting show up at the start. Fail has to
            // leave the lambda here, because the next line uses the iterator.
            if (reader == Readers().end()) settings.Fail("unknown setting '" + key + "'");
            reader->second(settings[key], config);
        }
        return config;
    });
    if (!read) return read.Failure();
    ServerConfig config = std::move(read).Value();
    // Checked after all keys are read, so their order in the file does not matter. It also covers
    // a file that sets only one of the two, which is then compared with the default of the other.
    // Equal values pass.
    if (config.coinRate > config.maxCoinRate) {
        return base::Error{"setting 'coinRate' is above 'maxCoinRate'"};
    }
    return config;
}

base::Result<ServerConfig> LoadServerConfig(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        return base::Error{"cannot read " + path};
    }
    std::stringstream text;
    text << in.rdbuf();
    auto config = ParseServerConfig(text.str());
    if (!config) {
        // Puts the path in front, so that the message names the file as well as the setting.
        return base::Error{path + ": " + config.Reason()};
    }
    return config;
}

}  // namespace server
