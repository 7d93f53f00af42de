/*
 * Drives the test players that the server tests put into rooms. Polling moves each client's
 * network events into that player's pending list, and the waiting calls look there for the first
 * event that fits. A player logs in, creates or enters a room, joins its group and then respawns;
 * joining stores the room view that respawning sends on, so the order matters. Everything runs on
 * the calling thread, so events arrive only while some call is pumping the table.
 */
#include "players.h"

#include <thread>

#include "protocol/room_props.h"

namespace server_test {

void Table::Pump() {
    // All players are polled, not just the one being waited for, so the others keep up their
    // connections and collect their events meanwhile.
    for (auto& player : players_) {
        for (const auto& event : player.client.Poll()) {
            player.pending.push_back(event);
        }
    }
}

bool Table::PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    // The condition is tested first, so something already true returns without pumping, and once
    // more after the last pump, so an event arriving just at the end still counts.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        Pump();
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Only starts the connection and does not wait for an answer, so a test can also look at a
// refusal.
void TestPlayer::Connect(netlib::Values loginValues, const std::string& password) {
    client.Connect("127.0.0.1", port_, password, std::move(loginValues));
}

bool TestPlayer::Login(const std::string& name, const std::string& password) {
    // The tag is the same for every player, which is why the expected chat and log lines all carry
    // "TAG".
    Connect({std::string(protocol::kProtocolVersion), name, std::int32_t{77}, std::string("TAG"),
             std::int32_t{1}},
            password);
    return Rpc<protocol::to_client::ConectadoComSucesso>().has_value();
}

void TestPlayer::SendNamed(netlib::ViewId view, std::string_view procedure, netlib::Values args) {
    client.Rpc(view, procedure, std::move(args));
    // Flushed at once, so calls made in turn by two players also leave in that order.
    client.Flush();
}

std::optional<netlib::RpcEvent> TestPlayer::RpcNamed(std::string_view procedure,
                                                     std::chrono::milliseconds timeout) {
    return Next<netlib::RpcEvent>([&](const auto& e) { return e.name == procedure; }, timeout);
}

std::optional<netlib::RpcEvent> TestPlayer::RpcNamedWith(std::string_view procedure,
                                                         std::size_t index, std::string_view text) {
    return Next<netlib::RpcEvent>([&](const auto& e) {
        // An argument that is missing or not a string gives null and counts as no match.
        const auto* arg = netlib::ArgAt<std::string>(e.args, index);
        return e.name == procedure && arg != nullptr && *arg == text;
    });
}

std::optional<netlib::ViewCreatedEvent> TestPlayer::Created(std::string_view templateName,
                                                            std::chrono::milliseconds timeout) {
    return Next<netlib::ViewCreatedEvent>(
        [&](const auto& e) { return e.templateName == templateName; }, timeout);
}

bool TestPlayer::Removed(netlib::ViewId view, std::chrono::milliseconds timeout) {
    return Next<netlib::ViewRemovedEvent>([&](const auto& e) { return e.view == view; }, timeout)
        .has_value();
}

bool TestPlayer::ReceivesNamed(std::string_view procedure, std::chrono::milliseconds duration) {
    // Always pumps for the full duration, even if the event is already there, since only then does
    // false mean that nothing came.
    const auto end = std::chrono::steady_clock::now() + duration;
    while (std::chrono::steady_clock::now() < end) {
        table_.Pump();
        std::this_thread::sleep_for(1ms);
    }
    // Earlier events count as well, and nothing is taken out. Take the expected ones with Rpc
    // before checking that no more come.
    for (const auto& event : pending) {
        if (const auto* e = std::get_if<netlib::RpcEvent>(&event); e && e->name == procedure) {
            return true;
        }
    }
    return false;
}

netlib::Values CreateRoomArgs(const std::string& name, const std::string& password, int map,
                              int maxPlayers, const std::string& match, bool gadgets) {
    // The values are read by position, so their order must stay. The gadgets switch is the ninth
    // of the 15.
    return {name,
            password,
            std::int32_t{map},
            std::int32_t{maxPlayers},
            std::string("O"),
            match,
            std::string("AT"),
            true,
            gadgets,
            false,
            false,
            false,
            std::int32_t{0},
            std::int32_t{0},
            std::string("NR")};
}

protocol::to_server::CreateRoom RoomForm(const std::string& name, const std::string& password,
                                         int maxPlayers, const std::string& match) {
    // Fields not set here keep the defaults of the struct, and a test can change any of them
    // before passing the form to CreateRoom.
    protocol::to_server::CreateRoom room;
    room.roomName = name;
    room.roomPassword = password;
    room.roomMaxPlayers = maxPlayers;
    room.roomGameMode = "O";
    room.roomMatch = match;
    room.roomCharacterType = "A";
    room.roomGameType = "C";
    return room;
}

std::optional<int> TestPlayer::CreateRoom(const std::string& name, const std::string& match,
                                          bool gadgets, const std::string& password, int maxPlayers,
                                          int map) {
    Lobby<protocol::to_server::CreateRoom>(
        CreateRoomArgs(name, password, map, maxPlayers, match, gadgets));
    return EnteredRoom();
}

std::optional<int> TestPlayer::CreateRoom(const protocol::to_server::CreateRoom& room) {
    Lobby<protocol::to_server::CreateRoom>(protocol::Arguments(room));
    return EnteredRoom();
}

// Gives nothing if no answer came, if its arguments do not decode, or if the room record does not
// parse; otherwise the room's id.
std::optional<int> TestPlayer::EnteredRoom() {
    auto entered = Rpc<protocol::to_client::ConnectedToRoom>();
    if (!entered) {
        return std::nullopt;
    }
    auto call = protocol::DecodeCall<protocol::to_client::ConnectedToRoom>(entered->args);
    if (!call) {
        return std::nullopt;
    }
    auto room = protocol::ParseRoomRecord(call.Value().roomRecord);
    return room ? std::optional(room.Value().groupID) : std::nullopt;
}

std::optional<netlib::RpcEvent> TestPlayer::JoinGroup() {
    Lobby<protocol::to_server::JoinPlayerToGroup>();
    auto room = Created(protocol::kRoomTemplate);
    if (!room) {
        return std::nullopt;
    }
    // The server sends the room object before PlayerJoinedGroup. Its view is kept because Respawn
    // and the room procedures are sent on it.
    roomView = room->view;
    return Rpc<protocol::to_client::PlayerJoinedGroup>();
}

std::optional<netlib::ViewCreatedEvent> TestPlayer::Respawn() {
    Send<protocol::to_server::RespawPlayer>(
        roomView, protocol::Arguments(
                      protocol::to_server::RespawPlayer{"{\"characterSkin\":0}", "[]", 2, 0}));
    const auto me = client.LocalPlayerId();
    // Other players' fighters come with the same template, so the owner decides which one is ours.
    // Theirs stay pending for a later Created.
    auto created = Next<netlib::ViewCreatedEvent>([&](const auto& e) {
        return e.templateName == protocol::kFighterTemplate && e.owner == me;
    });
    // Without a creation, fighter keeps its earlier value, so check the result before using it.
    if (created) {
        fighter = created->view;
    }
    return created;
}

}  // namespace server_test
