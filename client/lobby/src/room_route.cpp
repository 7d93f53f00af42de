/*
 * Takes the player straight from a request to a room on a given server, without the lobby screens.
 * Go settles the nickname and connects; OnConnected then creates the room or looks it up by name,
 * first among the open rooms and then among the private ones. Enter checks the rules on this side
 * before asking to be let in. Progress goes out through onStep, and problems from every stage end
 * in Fail, which reports only the first.
 */
#include "client/lobby/room_route.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "client/frame/static_components.h"
#include "client/network/network_client.h"
#include "client/records/map_list.h"
#include "client/records/others.h"
#include "client/web/login_manager.h"
#include "client/web/social_manager.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "join_check.h"
#include "protocol/names.h"
#include "protocol/room_props.h"

namespace {

NetworkClient* Client() {
    StaticComponents* hub = StaticComponents::instance.Get();
    return hub ? hub->networkClient.Get() : nullptr;
}

std::string Address(const Host& host) {
    return fmt::format("{}:{}", host.ipToConnect, host.port);
}

std::string LostConnection(const Host& host) {
    return fmt::format("the connection to the game server {} was lost", Address(host));
}

// Why this game could not play in the room, or empty text.
std::string RulesProblem(const protocol::RoomProps& room) {
    const StaticComponents* hub = StaticComponents::instance.Get();
    const Others* others = hub ? hub->others : nullptr;
    const MapList* maps = hub ? hub->mapList : nullptr;
    if (!others || !maps) return "the game's data is not loaded";
    if (!maps->GetMapById(room.roomMap)) {
        return fmt::format("its map {} is not one of this game's maps", room.roomMap);
    }
    const auto* mode = others->GetGameModeWithProperly(room.roomGameMode);
    const auto* type = others->GetCharacterTypeWithProperly(room.roomCharacterType);
    // JoinRefusal below gets the type and mode found here, so both must be known first. The
    // message names all four values without saying which one is unknown.
    if (!mode || !type || !others->GetMatchWithProperly(room.roomMatch) ||
        !others->GetGameType(room.roomGameType)) {
        return fmt::format("its rules ({} {} {} {}) are not all known to this game",
                           room.roomGameMode, room.roomMatch, room.roomCharacterType,
                           room.roomGameType);
    }
    if (std::string refusal = JoinRefusal(type, mode); !refusal.empty()) {
        return fmt::format("its rules refuse the selected fighter ({})", refusal);
    }
    return {};
}

}  // namespace

// Needs the client, the social manager and the storage; if one is missing the route fails before
// anything is registered or sent.
void RoomRoute::Go() {
    StaticComponents* hub = StaticComponents::instance.Get();
    NetworkClient* client = Client();
    SocialManager* social = hub ? hub->socialManager.Get() : nullptr;
    engine::Storage* storage = GetWorld().FindService<engine::Storage>();
    if (!client || !social || !storage) {
        Fail(RouteFailure::ServerUnreachable, "the game's services are not running");
        return;
    }
    // As the offline sign-in does: the nickname the player chose once on this device.
    const std::string kept = storage->Encrypted().GetString(LoginManager::kUserNameKey);
    if (request.nickname.empty() && kept.empty()) {
        Fail(RouteFailure::NoNickname,
             "no nickname given, and none kept on this device from an earlier sign-in");
        return;
    }
    if (!request.nickname.empty() && kept.empty()) {
        storage->Plain().SetString(LoginManager::kUserNameKey, request.nickname);
    }
    // A nickname in the request wins over the kept one: with "Ana" kept and "Bia" requested, the
    // player is registered as "Bia".
    social->RegisterWithoutLogin(request.nickname.empty() ? kept : request.nickname);
    Step(RouteStep::Connecting);
    const auto self = engine::HandleOf(*this);
    client->Connect(
        request.server,
        [self] {
            if (self) self->OnConnected();
        },
        [self] {
            if (!self) return;
            NetworkClient* c = Client();
            // The client sets lastConnectFailure before it runs this action, so the value belongs
            // to this attempt. If the client is gone, the failure counts as no answer.
            const ConnectFailure why = c ? c->lastConnectFailure : ConnectFailure::NoAnswer;
            const std::string address = Address(self->request.server);
            switch (why) {
                case ConnectFailure::OtherVersion:
                    self->Fail(RouteFailure::OtherVersion,
                               fmt::format("the game server {} speaks another protocol version; "
                                           "update the game",
                                           address));
                    break;
                // A full server and a silent one share the ServerUnreachable failure; only the
                // message tells them apart.
                case ConnectFailure::ServerFull:
                    self->Fail(RouteFailure::ServerUnreachable,
                               fmt::format("the game server {} is full", address));
                    break;
                case ConnectFailure::LoginRefused:
                    self->Fail(RouteFailure::LoginRefused,
                               fmt::format("the game server {} refused the login (the nickname, "
                                           "or its password; see its log)",
                                           address));
                    break;
                case ConnectFailure::NoAnswer:
                    self->Fail(RouteFailure::ServerUnreachable,
                               fmt::format("the game server {} does not answer", address));
                    break;
            }
        });
}

void RoomRoute::OnConnected() {
    // The client is tested first, so asked_ is not set when there is no client to ask.
    NetworkClient* client = Client();
    // The server may welcome a connection again; the room is asked for once.
    if (!client || std::exchange(asked_, true)) return;
    const auto self = engine::HandleOf(*this);
    const auto onRefused = [self](const std::string& code) {
        if (self) self->OnRoomRefused(code);
    };
    if (request.create) {
        Step(RouteStep::CreatingRoom);
        // The name and password in the request replace those in the creation data; the other
        // settings are kept.
        CreateRoomData room = *request.create;
        room.name = request.room;
        room.password = request.password;
        client->CreateRoom(room, onRefused);
        return;
    }
    Step(RouteStep::LookingForRoom);
    client->GetRoomData(RoomListKind::Open, [self](const std::string& list) {
        if (self) self->Look(RoomListKind::Open, list);
    });
}

// Runs once for each list asked for. A miss in the open list requests the private one and comes
// back here with that kind; a miss there ends the route with NoSuchRoom.
void RoomRoute::Look(RoomListKind kind, const std::string& list) {
    NetworkClient* client = Client();
    // Must come before the list is read: a lost connection also answers with an empty text, which
    // would otherwise pass for a server without rooms.
    if (!client || !client->isConnected) {
        Fail(RouteFailure::ServerUnreachable, LostConnection(request.server));
        return;
    }
    std::vector<protocol::RoomProps> rooms;
    if (!list.empty()) {
        auto parsed = protocol::ParseRoomList(list);
        if (parsed) {
            rooms = std::move(parsed.Value());
        } else {
            // An unreadable list counts as an empty one, so the search still moves on to the
            // private rooms.
            spdlog::warn("room list from the game server: {}", parsed.Reason());
        }
    }
    // The name must match exactly, including case; of several rooms with the same name the first
    // in the list is taken.
    const auto found = std::find_if(rooms.begin(), rooms.end(), [&](const protocol::RoomProps& r) {
        return r.roomName == request.room;
    });
    if (found != rooms.end()) {
        Enter(*found, kind);
        return;
    }
    if (kind == RoomListKind::Open) {
        client->GetRoomData(RoomListKind::Private,
                            [self = engine::HandleOf(*this)](const std::string& next) {
                                if (self) self->Look(RoomListKind::Private, next);
                            });
        return;
    }
    Fail(RouteFailure::NoSuchRoom,
         fmt::format("the game server {} has no open or private room \"{}\"",
                     Address(request.server), request.room));
}

// The kind tells which list held the room and so whether the password is sent. Look has checked
// the client before calling.
void RoomRoute::Enter(const protocol::RoomProps& room, RoomListKind kind) {
    if (std::string problem = RulesProblem(room); !problem.empty()) {
        Fail(RouteFailure::RoomRulesRefused,
             fmt::format("cannot play in the room \"{}\": {}", room.roomName, problem));
        return;
    }
    NetworkClient* client = Client();
    Step(RouteStep::EnteringRoom);
    const auto onRefused = [self = engine::HandleOf(*this)](const std::string& code) {
        if (self) self->OnRoomRefused(code);
    };
    if (kind == RoomListKind::Private) {
        // Only a room from the private list gets the request's password; for an open room it is
        // ignored.
        client->ConnectRoom(room, request.password, onRefused);
    } else {
        client->ConnectRoom(room, onRefused);
    }
}

// Serves both creating and entering, so some codes map to a different failure depending on
// request.create.
void RoomRoute::OnRoomRefused(const std::string& code) {
    const std::string& name = request.room;
    // Without a connection the client reports the code "#01", the same as for an unavailable room.
    // Testing the connection first keeps the two apart.
    if (NetworkClient* client = Client(); !client || !client->isConnected) {
        Fail(RouteFailure::ServerUnreachable, LostConnection(request.server));
        return;
    }
    if (code == protocol::kRoomUnavailable) {
        Fail(request.create ? RouteFailure::RoomNotCreated : RouteFailure::NoSuchRoom,
             fmt::format("the room \"{}\" is not available (#01)", name));
    } else if (code == protocol::kRoomFull) {
        Fail(RouteFailure::RoomFull, fmt::format("the room \"{}\" is full (#02)", name));
    } else if (code == protocol::kWrongRoomPassword) {
        Fail(RouteFailure::WrongPassword,
             fmt::format("the password of the room \"{}\" is wrong (#03)", name));
    } else if (code == protocol::kInvalidRoom) {
        Fail(RouteFailure::RoomNotCreated,
             fmt::format("the game server refused to create the room \"{}\" as asked (#04)", name));
    } else if (code == protocol::kNoRoomSlots) {
        Fail(RouteFailure::RoomNotCreated,
             fmt::format("the game server has no room left for \"{}\" (#05)", name));
    } else {
        // An unlisted code counts as RoomNotCreated when creating and as RoomFull when entering;
        // the raw code is kept in the message.
        Fail(request.create ? RouteFailure::RoomNotCreated : RouteFailure::RoomFull,
             fmt::format("the game server refused the room \"{}\" ({})", name, code));
    }
}

void RoomRoute::Fail(RouteFailure failure, const std::string& message) {
    // failed_ is set even when no onFail is installed. Later failures, such as a connection lost
    // after a refusal, are dropped, so the caller hears of one at most.
    if (std::exchange(failed_, true)) return;
    if (onFail) onFail(failure, message);
}

void RoomRoute::Step(RouteStep step) {
    if (onStep) onStep(step);
}
