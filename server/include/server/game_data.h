// The parts of the authored data files (assets/data) the server checks rooms against, so that
// the server and the client never disagree about maps and rule codes.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "netlib/result.h"

namespace server {

struct MapInfo {
    std::int32_t id = 0;
    std::int32_t playerQuantity = 0;
};

struct GameData {
    std::vector<MapInfo> maps;
    std::set<std::string> gameModes;
    std::set<std::string> matches;
    std::set<std::string> characterTypes;
    std::set<std::string> gameTypes;
    // Number of nickname colours, when the data lists them.
    std::optional<std::size_t> colourCount;

    // The first map with that id, as the client looks maps up.
    const MapInfo* FindMap(std::int32_t id) const;
};

// Reads DIR/maps.json and DIR/others.json; any missing file, member or wrong type is an error
// naming the file.
netlib::Result<GameData> LoadGameData(const std::string& directory);

// The data folder used when none is given: an installed share/skyfray/data beside the program,
// else the source tree's assets/data.
std::string DefaultDataDirectory();

}  // namespace server
