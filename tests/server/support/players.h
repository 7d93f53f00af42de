// Library clients for end-to-end tests: each keeps every event it received, and every wait
// pumps all clients of the table so none falls silent while another is awaited.
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "netlib/net_client.h"
#include "protocol/lobby_calls.h"
#include "protocol/match_calls.h"
#include "protocol/names.h"

namespace server_test {

using namespace std::chrono_literals;

class Table;

class TestPlayer {
public:
    TestPlayer(Table& table, std::uint16_t port) : table_(table), port_(port) {}

    netlib::NetClient client;
    // Received events no wait has taken yet, oldest first.
    std::vector<netlib::ClientEvent> pending;

    // Connects with the game's login values and waits for "ConectadoComSucesso".
    bool Login(const std::string& name, const std::string& password = "");
    void Connect(netlib::Values loginValues, const std::string& password = "");

    // A procedure under that call's name with any values, well-formed or not.
    template <protocol::ProcedureCall Call>
    void Send(netlib::ViewId view, netlib::Values args = {}) {
        SendNamed(view, protocol::NameOf<Call>, std::move(args));
    }
    template <protocol::ProcedureCall Call>
    void Lobby(netlib::Values args = {}) {
        Send<Call>(protocol::kLobbyView, std::move(args));
    }

    // The oldest pending event of that kind that matches, taken out of the pending list.
    template <typename T>
    std::optional<T> Next(const std::function<bool(const T&)>& match = nullptr,
                          std::chrono::milliseconds timeout = 3s);
    template <protocol::ProcedureCall Call>
    std::optional<netlib::RpcEvent> Rpc(std::chrono::milliseconds timeout = 3s) {
        return RpcNamed(protocol::NameOf<Call>, timeout);
    }
    // A procedure whose text argument `index` is `text`.
    template <protocol::ProcedureCall Call>
    std::optional<netlib::RpcEvent> RpcWith(std::size_t index, std::string_view text) {
        return RpcNamedWith(protocol::NameOf<Call>, index, text);
    }
    std::optional<netlib::ViewCreatedEvent> Created(std::string_view templateName,
                                                    std::chrono::milliseconds timeout = 3s);
    bool Removed(netlib::ViewId view, std::chrono::milliseconds timeout = 3s);
    // Pumps for the whole duration and tells whether the procedure is pending (takes nothing).
    template <protocol::ProcedureCall Call>
    bool Receives(std::chrono::milliseconds duration = 300ms) {
        return ReceivesNamed(protocol::NameOf<Call>, duration);
    }

    // Views this player saw created for the room it is in.
    netlib::ViewId roomView = 0;
    netlib::ViewId fighter = 0;
    // Creates a room with these settings and waits for the room record; returns the room id.
    std::optional<int> CreateRoom(const std::string& name, const std::string& match = "DM",
                                  bool gadgets = false, const std::string& password = "",
                                  int maxPlayers = 10, int map = 0);
    // Creates the room of that request and waits for the room record; returns the room id.
    std::optional<int> CreateRoom(const protocol::to_server::CreateRoom& room);
    // Joins the group of the room it is in and waits for the room object and the scores.
    std::optional<netlib::RpcEvent> JoinGroup();
    // Respawns and waits for its own fighter.
    std::optional<netlib::ViewCreatedEvent> Respawn();

private:
    // Waits for the room record of the room it created; its id.
    std::optional<int> EnteredRoom();
    void SendNamed(netlib::ViewId view, std::string_view procedure, netlib::Values args);
    std::optional<netlib::RpcEvent> RpcNamed(std::string_view procedure,
                                             std::chrono::milliseconds timeout);
    std::optional<netlib::RpcEvent> RpcNamedWith(std::string_view procedure, std::size_t index,
                                                 std::string_view text);
    bool ReceivesNamed(std::string_view procedure, std::chrono::milliseconds duration);

    Table& table_;
    std::uint16_t port_;
};

class Table {
public:
    explicit Table(std::uint16_t port) : port_(port) {}
    TestPlayer& Add() { return players_.emplace_back(*this, port_); }
    // One round of polling for every player.
    void Pump();
    bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

private:
    std::uint16_t port_;
    std::deque<TestPlayer> players_;
};

template <typename T>
std::optional<T> TestPlayer::Next(const std::function<bool(const T&)>& match,
                                  std::chrono::milliseconds timeout) {
    std::optional<T> found;
    table_.PumpUntil(
        [&] {
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (const auto* e = std::get_if<T>(&*it); e && (!match || match(*e))) {
                    found = *e;
                    pending.erase(it);
                    return true;
                }
            }
            return false;
        },
        timeout);
    return found;
}

netlib::Values CreateRoomArgs(const std::string& name, const std::string& password, int map,
                              int maxPlayers, const std::string& match, bool gadgets);

// The request of an open-mode room with character type "A" and game type "C", as a client's
// room form sends it.
protocol::to_server::CreateRoom RoomForm(const std::string& name, const std::string& password = "",
                                         int maxPlayers = 10, const std::string& match = "DM");

}  // namespace server_test
