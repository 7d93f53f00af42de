// The arenas that can be played, in the order of the map choice list.
#pragma once

#include <string>
#include <vector>

#include "client/records/match_rules.h"
#include "engine/math.h"
#include "engine/protected.h"

class Map {
public:
    const std::string& Icon() const { return roomIcon; }
    // Always the first entry of mapName, whatever the player's language; a map without names gives
    // empty text.
    const std::string& Description() const { return FirstName(mapName); }

    int id = 0;
    std::vector<std::string> mapName;
    std::string background;
    std::string roomBackground;
    std::string roomIcon;
    std::string backgroundMaterial;
    engine::Vec3 backgroundSize{-0.95f, 1, 0.55f};
    std::string mapObject;  // template of the arena's scenery
    float cameraLimite = 4.5f;
    float cameraSize = 2.5f;
    float gravityScale = 2;
    engine::Vec3 cameraStartPos{0, 0, -10};
    engine::Vec3 instantiateMapPos{-36.62f, 15.6f, 0};
    engine::Color mapColor = engine::Color::White();
    int playerQuantity = 10;
    bool isOpenMap = true;
    engine::Protected<int> mapCoinRate{1};
};

class MapList {
public:
    // Takes a position in the list, not a map's id: with three maps, index 2 gives the last and
    // index 3 gives null. The pointer aims into mapList, so adding or removing maps can leave it
    // dangling.
    const Map* GetData(size_t index) const {
        return index < mapList.size() ? &mapList[index] : nullptr;
    }
    const Map* GetMapById(int id) const;

    std::vector<Map> mapList;
};
