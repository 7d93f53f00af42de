/*
 * Reads the map list and the rule code lists from two JSON files in one directory into a GameData.
 * Loading stops at the first fault with an error text that names the file and, for a bad list
 * entry, its index, so the caller gets complete data or none. A separate function picks the
 * directory to load from.
 */
#include "server/game_data.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace server {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

netlib::Result<json> ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) {
        return netlib::Error{"cannot read " + path.string()};
    }
    // The last argument turns exceptions off: a syntax error yields a discarded value, which the
    // next test turns into an error.
    json root = json::parse(in, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return netlib::Error{path.string() + ": not a JSON object"};
    }
    return root;
}

// Compares as 64 bits, so 2147483648 is refused here instead of being cut when read as 32 bits
// later. 3.0 is refused too, as it is not stored as an integer.
bool IsInt32(const json& v) {
    return v.is_number_integer() && v.get<std::int64_t>() >= INT32_MIN &&
           v.get<std::int64_t>() <= INT32_MAX;
}

// Returns the fault text, or nothing on success. An empty array passes and duplicates collapse in
// the set. Codes before a faulty entry are already inserted, so the caller must drop the set on a
// fault.
std::optional<std::string> ReadCodes(const json& others, const char* list,
                                     std::set<std::string>& codes) {
    auto it = others.find(list);
    if (it == others.end() || !it->is_array()) {
        return std::string("\"") + list + "\" is missing or not an array";
    }
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& entry = (*it)[i];
        if (!entry.is_object() || !entry.contains("properly") || !entry["properly"].is_string()) {
            return std::string("\"") + list + "\"[" + std::to_string(i) +
                   "] has no text \"properly\"";
        }
        codes.insert(entry["properly"].get<std::string>());
    }
    return std::nullopt;
}

}  // namespace

// The pointer leads into `maps` and holds only until that vector changes. The loader does not
// refuse duplicate ids; the first one wins.
const MapInfo* GameData::FindMap(std::int32_t id) const {
    for (const auto& map : maps) {
        if (map.id == id) {
            return &map;
        }
    }
    return nullptr;
}

netlib::Result<GameData> LoadGameData(const std::string& directory) {
    GameData data;
    const fs::path mapsPath = fs::path(directory) / "maps.json";
    auto maps = ReadJson(mapsPath);
    if (!maps) {
        return netlib::Error{maps.ErrorMessage()};
    }
    const json& mapList = maps.Value().value("mapList", json());
    if (!mapList.is_array() || mapList.empty()) {
        return netlib::Error{mapsPath.string() + ": \"mapList\" is missing, empty or not an array"};
    }
    for (std::size_t i = 0; i < mapList.size(); ++i) {
        const json& map = mapList[i];
        // The order matters: value() throws on a non-object, and a missing key becomes null, which
        // IsInt32 refuses before the direct reads.
        if (!map.is_object() || !IsInt32(map.value("id", json())) ||
            !IsInt32(map.value("playerQuantity", json())) || map["playerQuantity"].get<int>() < 1) {
            return netlib::Error{mapsPath.string() + ": \"mapList\"[" + std::to_string(i) +
                                 "] needs whole numbers \"id\" and \"playerQuantity\" (>= 1)"};
        }
        data.maps.push_back(
            {map["id"].get<std::int32_t>(), map["playerQuantity"].get<std::int32_t>()});
    }

    const fs::path othersPath = fs::path(directory) / "others.json";
    auto others = ReadJson(othersPath);
    if (!others) {
        return netlib::Error{others.ErrorMessage()};
    }
    for (auto [list, codes] :
         {std::pair{"gameModeList", &data.gameModes}, std::pair{"matchList", &data.matches},
          std::pair{"characterTypeList", &data.characterTypes},
          std::pair{"gameTypeList", &data.gameTypes}}) {
        if (auto fault = ReadCodes(others.Value(), list, *codes)) {
            return netlib::Error{othersPath.string() + ": " + *fault};
        }
    }
    // Optional, unlike the lists above: without the array, colourCount keeps its initial value.
    if (auto colours = others.Value().find("colorProps");
        colours != others.Value().end() && colours->is_array()) {
        data.colourCount = colours->size();
    }
    return data;
}

std::string DefaultDataDirectory() {
    std::error_code error;
    // The link names the running program, so /opt/x/bin/server looks for its data under
    // /opt/x/share. The error code keeps a failed lookup from throwing.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "skyfray" / "data";
        if (fs::exists(installed / "maps.json", error)) {
            return installed.string();
        }
    }
    return SKYFRAY_SOURCE_DATA_DIR;
}

}  // namespace server
