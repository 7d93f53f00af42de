// The room being built by the room creation wizard, handed to the lobby client to send.
#pragma once

#include <cstdint>
#include <string>

class Map;
class GameType;
class GameMode;
class MatchProperty;
class CharacterType;

struct CreateRoomData {
    const Map* map = nullptr;
    // The wizard never changes it: it is the preset's.
    const GameType* gameTypeProperty = nullptr;
    const GameMode* gameModeProperty = nullptr;
    const MatchProperty* matchProperty = nullptr;
    const CharacterType* characterProperty = nullptr;
    std::string name;
    // Empty for an open room.
    std::string password;
    std::int32_t playerCount = 0;
    bool canFly = true;
    // Fighters enter in their last transformation.
    bool reverseTransformation = true;
    bool useGadget = false;
    // Upgrades and attribute bonuses are ignored.
    bool ignoreAttribute = false;
};
