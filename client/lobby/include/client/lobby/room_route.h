// The way into a room for a player who knows where they go (the command line, bots, tests):
// sign in offline, connect to one game server, then join a room found by its name in the open and
// private lists, or create one; the lobby client's own requests, as the room list and the creation
// wizard send them. The server's room answer loads the arena; anything else ends in one failure,
// once.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "client/network/network_client.h"
#include "client/records/configuracao_kavo.h"
#include "client/records/create_room_data.h"
#include "engine/component.h"
#include "protocol/room_props.h"

enum class RouteFailure {
    // Neither given nor kept from an earlier offline sign-in.
    NoNickname,
    // No answer or a full server; or the connection was lost.
    ServerUnreachable,
    // The server answered and refused the login.
    LoginRefused,
    OtherVersion,
    NoSuchRoom,
    RoomFull,
    WrongPassword,
    RoomNotCreated,
    // The room's map or rules are unknown to this game's data, or refuse the player's fighter.
    RoomRulesRefused,
};

enum class RouteStep { Connecting, LookingForRoom, CreatingRoom, EnteringRoom };

struct RoomRequest {
    // Empty: the one kept by the last offline sign-in. A given one is kept when none is.
    std::string nickname;
    Host server;
    // The room to join, or the name of the one to create.
    std::string room;
    // For a private room; ignored for an open one.
    std::string password;
    // Set: the room is created with these settings (its name and password from above).
    std::optional<CreateRoomData> create;
};

class RoomRoute : public engine::Component {
public:
    RoomRequest request;
    // Runs once, with a message naming what went wrong.
    std::function<void(RouteFailure, const std::string& message)> onFail;
    // Each step as it starts, for the screen.
    std::function<void(RouteStep)> onStep;

    void Go();

private:
    void OnConnected();
    void Look(RoomListKind kind, const std::string& list);
    void Enter(const protocol::RoomProps& room, RoomListKind kind);
    void OnRoomRefused(const std::string& code);
    void Fail(RouteFailure failure, const std::string& message);
    void Step(RouteStep step);

    bool asked_ = false;
    bool failed_ = false;
};
