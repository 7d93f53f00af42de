#include "protocol/rule_tables.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <optional>

namespace protocol {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::optional<std::int32_t> Int32(const json& value) {
    if (value.is_number_unsigned() && value.get<std::uint64_t>() <= INT32_MAX) {
        return value.get<std::int32_t>();
    }
    if (value.is_number_integer() && !value.is_number_unsigned() &&
        value.get<std::int64_t>() >= INT32_MIN && value.get<std::int64_t>() <= INT32_MAX) {
        return value.get<std::int32_t>();
    }
    return std::nullopt;
}

// A whole-number member of a record, or why not.
netlib::Result<std::int32_t> Member(const json& record, const std::string& path, const char* key) {
    auto it = record.find(key);
    if (it == record.end()) {
        return netlib::Error{path + "." + key + ": missing"};
    }
    auto value = Int32(*it);
    if (!value) {
        return netlib::Error{path + "." + key + ": expected a 32-bit whole number"};
    }
    return *value;
}

netlib::Result<std::vector<std::string>> Codes(const json& root, const char* list) {
    auto it = root.find(list);
    if (it == root.end() || !it->is_array()) {
        return netlib::Error{std::string(list) + ": missing or not an array"};
    }
    std::vector<std::string> codes;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        const auto code = entry.is_object() ? entry.find("properly") : entry.end();
        if (!entry.is_object() || code == entry.end() || !code->is_string()) {
            return netlib::Error{std::string(list) + "[" + std::to_string(i) +
                                 "].properly: expected a text"};
        }
        codes.push_back(code->get<std::string>());
    }
    return codes;
}

netlib::Result<json> ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        return netlib::Error{path.string() + ": cannot be read"};
    }
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded()) {
        return netlib::Error{path.string() + ": not valid JSON"};
    }
    return root;
}

}  // namespace

const MapRules* RuleTables::FindMap(std::int32_t id) const {
    auto it =
        std::find_if(maps.begin(), maps.end(), [id](const MapRules& m) { return m.id == id; });
    return it == maps.end() ? nullptr : &*it;
}

bool HasCode(const std::vector<std::string>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

netlib::Result<std::vector<MapRules>> ReadMapRules(const json& root) {
    const auto list = root.is_object() ? root.find("mapList") : root.end();
    if (!root.is_object() || list == root.end() || !list->is_array()) {
        return netlib::Error{"mapList: missing or not an array"};
    }
    std::vector<MapRules> maps;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& record = (*list)[i];
        const std::string path = "mapList[" + std::to_string(i) + "]";
        if (!record.is_object()) {
            return netlib::Error{path + ": expected an object"};
        }
        auto id = Member(record, path, "id");
        if (!id) {
            return netlib::Error{id.ErrorMessage()};
        }
        // Required, not defaulted: the server refuses rooms above it, so a map without it
        // would be playable for some players and not others.
        auto players = Member(record, path, "playerQuantity");
        if (!players) {
            return netlib::Error{players.ErrorMessage()};
        }
        if (players.Value() < 1) {
            return netlib::Error{path + ".playerQuantity: a map holds at least one player"};
        }
        maps.push_back({id.Value(), players.Value()});
    }
    return maps;
}

netlib::Result<RuleCodes> ReadRuleCodes(const json& root) {
    if (!root.is_object()) {
        return netlib::Error{"expected an object"};
    }
    RuleCodes codes;
    for (auto [list, into] :
         {std::pair{"gameModeList", &codes.gameModes}, std::pair{"matchList", &codes.matches},
          std::pair{"characterTypeList", &codes.characterTypes},
          std::pair{"gameTypeList", &codes.gameTypes}}) {
        auto read = Codes(root, list);
        if (!read) {
            return netlib::Error{read.ErrorMessage()};
        }
        *into = std::move(read).Value();
    }
    auto colours = root.find("colorProps");
    if (colours == root.end() || !colours->is_array()) {
        return netlib::Error{"colorProps: missing or not an array"};
    }
    codes.nicknameColours = colours->size();
    return codes;
}

netlib::Result<RuleTables> LoadRuleTables(const fs::path& directory) {
    RuleTables tables;
    const fs::path mapsPath = directory / "maps.json";
    auto maps = ReadJson(mapsPath);
    if (!maps) {
        return netlib::Error{maps.ErrorMessage()};
    }
    auto mapRules = ReadMapRules(maps.Value());
    if (!mapRules) {
        return netlib::Error{mapsPath.string() + ": " + mapRules.ErrorMessage()};
    }
    tables.maps = std::move(mapRules).Value();
    if (tables.maps.empty()) {
        return netlib::Error{mapsPath.string() + ": mapList: lists no map, so no room can be made"};
    }

    const fs::path othersPath = directory / "others.json";
    auto others = ReadJson(othersPath);
    if (!others) {
        return netlib::Error{others.ErrorMessage()};
    }
    auto codes = ReadRuleCodes(others.Value());
    if (!codes) {
        return netlib::Error{othersPath.string() + ": " + codes.ErrorMessage()};
    }
    tables.codes = std::move(codes).Value();
    return tables;
}

fs::path DefaultDataDirectory() {
    std::error_code error;
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "skyfray" / "data";
        if (fs::exists(installed / "maps.json", error)) {
            return installed;
        }
    }
    return SKYFRAY_SOURCE_DATA_DIR;
}

}  // namespace protocol
