// A real netlib server on a free loopback port, played by the test, and one client world with
// the service hub whose NetworkClient is connected to it and whose arena's creation handlers
// are installed: the test creates views, calls procedures and writes states as a game server
// would, and reads what the client did.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/arena/match_views.h"
#include "client/frame/controller_update.h"
#include "client/network/room_links.h"
#include "netlib/net_server.h"
#include "protocol/object_data.h"
#include "protocol/procedure.h"
#include "support/fighter_data.h"
#include "support/test_data_dir.h"

class NetworkClient;
class StaticComponents;
class BasePlayerInstance;

namespace match_test {

using namespace std::chrono_literals;

// What the client sent the server, and the states it wrote.
class ServerSide : public netlib::NetServerHandler {
public:
    netlib::LoginVerdict OnLogin(const netlib::LoginRequest&) override {
        return netlib::LoginVerdict::Accept();
    }
    void OnPlayerJoined(netlib::PlayerId player) override { players.push_back(player); }
    void OnPlayerLeft(netlib::PlayerId) override {}
    void OnRpc(netlib::PlayerId, const netlib::RpcMessage& rpc) override { rpcs.push_back(rpc); }
    void OnState(netlib::PlayerId, const netlib::StateMessage& state) override {
        states.push_back(state);
    }

    std::vector<netlib::PlayerId> players;
    std::vector<netlib::RpcMessage> rpcs;
    std::vector<netlib::StateMessage> states;
};

// The arena's side of the room, as one ordered list of what the room told it.
class ArenaEvents : public IRoomEvents {
public:
    void UpdateLog(const std::string& line) override { said.push_back("log " + line); }
    void UpdateChat(const std::string& line) override { said.push_back("chat " + line); }
    void OnPlayerDefeated() override { said.push_back("defeated"); }
    void OnDefeatPlayer() override { said.push_back("reward"); }
    void SetTeamPoint(const std::string& victimTeam) override {
        said.push_back("point " + victimTeam);
    }

    std::vector<std::string> said;
};

using testsupport::FighterInitialData;

class MatchTest : public testsupport::DataDirTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of the client and rounds of the server until `done` holds.
    // The deadline is generous: a loaded machine's frames come late.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
    void PumpFor(std::chrono::milliseconds duration);

    netlib::PlayerId Player() const { return side.players.at(0); }
    // A server-made view shown to the client.
    netlib::ViewId Create(std::string_view templateName, netlib::Values data,
                          netlib::PlayerId owner = 0);
    template <class Data>
    netlib::ViewId Create(const Data& data, netlib::PlayerId owner = 0) {
        return Create(Data::kTemplate, protocol::ToValues(data), owner);
    }
    // Creates and waits for the client's object (none when it refuses the view).
    engine::GameObject* CreateAndWait(std::string_view templateName, netlib::Values data,
                                      netlib::PlayerId owner = 0);
    template <class Data>
    engine::GameObject* CreateAndWait(const Data& data, netlib::PlayerId owner = 0) {
        return CreateAndWait(Data::kTemplate, protocol::ToValues(data), owner);
    }
    // Until the client has handled everything sent so far.
    void Settle();
    void Call(netlib::ViewId view, std::string_view name, const netlib::Values& args);
    template <protocol::ProcedureCall Procedure>
    void Call(netlib::ViewId view, const Procedure& call) {
        Call(view, protocol::NameOf<Procedure>, protocol::Arguments(call));
    }
    // The first procedure of that name the client sent on that view, waited for.
    std::optional<netlib::RpcMessage> Sent(netlib::ViewId view, std::string_view name);
    engine::GameObject* Object(netlib::ViewId view) const;

    ServerSide side;
    std::unique_ptr<netlib::NetServer> server;
    std::optional<engine::World> world;
    StaticComponents* hub = nullptr;
    NetworkClient* client = nullptr;
    ArenaEvents events;
    engine::Handle<ControllerUpdate> dispatcher;
    std::vector<engine::Vec3> spawnPoints{{-2, 1, 0}, {2, 1, 0}};
};

}  // namespace match_test
