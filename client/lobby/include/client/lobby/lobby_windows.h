// The main menu's lobby windows, built closed: the server window, the room list and the room
// creation wizard (its form window and its choice list). They share the scene's notice dialog
// and read the maps, room rules, servers and lobby settings from the hub, which must exist.
#pragma once

class CreateRoomChoice;
class NetworkRoomList;
class NetworkServerChoice;
class NoticeMotor;

namespace engine {
class World;
}

// Their texts in every language.
inline constexpr const char* kLobbyTextsFile = "data/lobby_texts.json";

struct LobbyWindows {
    NetworkServerChoice* serverChoice = nullptr;
    NetworkRoomList* roomList = nullptr;
    CreateRoomChoice* createRoom = nullptr;
};

LobbyWindows BuildLobbyWindows(engine::World& world, NoticeMotor& notice);
