// The one reader of what the authored rule tables (maps.json, others.json) say about rooms: the
// maps with their player limits, the codes of the game modes, match kinds, character types and
// game types, and the number of nickname colours. The server checks rooms against them and the
// client's content loader takes them from here, so the two never read the files differently.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace protocol {

struct MapRules {
    std::int32_t id = 0;
    // Most players a room on this map may be created for.
    std::int32_t playerQuantity = 0;
};

// Each list holds the "properly" codes in authored order.
struct RuleCodes {
    std::vector<std::string> gameModes;
    std::vector<std::string> matches;
    std::vector<std::string> characterTypes;
    std::vector<std::string> gameTypes;
    std::size_t nicknameColours = 0;
};

struct RuleTables {
    std::vector<MapRules> maps;
    RuleCodes codes;

    // The first map with that id, as the client looks maps up; none when no map has it.
    const MapRules* FindMap(std::int32_t id) const;
};

// Codes are compared exactly, letter case included.
bool HasCode(const std::vector<std::string>& codes, std::string_view code);

// From the root of maps.json: every map of "mapList" needs whole numbers "id" and
// "playerQuantity" (at least 1). Errors name the record ("mapList[2].playerQuantity: ...").
base::Result<std::vector<MapRules>> ReadMapRules(const nlohmann::json& root);
// From the root of others.json: "gameModeList", "matchList", "characterTypeList" and
// "gameTypeList" are arrays of objects with a text "properly"; "colorProps" is an array.
base::Result<RuleCodes> ReadRuleCodes(const nlohmann::json& root);
// Reads DIR/maps.json and DIR/others.json, which must list at least one map; errors name the
// file.
base::Result<RuleTables> LoadRuleTables(const std::filesystem::path& directory);

// The data folder used when none is given: an installed share/skyfray/data beside the program,
// else the source tree's assets/data.
std::filesystem::path DefaultDataDirectory();

}  // namespace protocol
