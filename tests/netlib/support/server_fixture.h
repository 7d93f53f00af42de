// A server on a free loopback port with a handler that records what reaches it, for tests that
// drive the server and its clients on one thread.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "netlib/net_client.h"
#include "netlib/net_server.h"
#include "support/loopback.h"

namespace netlib_test {

// Accepts logins whose first value is not "refuse", relays states to every other player and
// answers "Echo" on the same view.
class RecordingHandler : public netlib::NetServerHandler {
public:
    netlib::NetServer* server = nullptr;
    std::set<netlib::PlayerId> players;
    std::vector<netlib::PlayerId> left;
    std::vector<std::pair<netlib::PlayerId, netlib::RpcMessage>> rpcs;
    int states = 0;
    std::vector<std::pair<netlib::PlayerId, std::string>> instantiated;

    netlib::LoginVerdict OnLogin(const netlib::LoginRequest& request) override {
        const auto* first = netlib::ArgAt<std::string>(request.values, 0);
        return first != nullptr && *first == "refuse"
                   ? netlib::LoginVerdict::Refuse(netlib::ConnectFailure::ConnectionFailed)
                   : netlib::LoginVerdict::Accept();
    }
    void OnPlayerJoined(netlib::PlayerId player) override { players.insert(player); }
    void OnPlayerLeft(netlib::PlayerId player) override {
        players.erase(player);
        left.push_back(player);
    }
    void OnRpc(netlib::PlayerId sender, const netlib::RpcMessage& rpc) override {
        rpcs.emplace_back(sender, rpc);
        if (rpc.name == "Echo") {
            server->SendRpc(sender, rpc.view, "Echoed", rpc.args);
        }
    }
    void OnState(netlib::PlayerId sender, const netlib::StateMessage& state) override {
        ++states;
        std::vector<netlib::PlayerId> others;
        for (netlib::PlayerId p : players) {
            if (p != sender) {
                others.push_back(p);
            }
        }
        server->RelayState(others, state);
    }
    void OnInstantiateRequest(netlib::PlayerId sender,
                              const netlib::InstantiateRequestMessage& request) override {
        instantiated.emplace_back(sender, request.templateName);
        auto view = server->CreateView(sender, request.templateName, request.data);
        for (netlib::PlayerId p : players) {
            server->ShowView(*view, p);
        }
    }
};

class ServerFixture : public ::testing::Test {
protected:
    void SetUp() override { StartServer({}); }

    void StartServer(netlib::NetServerConfig config) {
        config.port = 0;
        loop.reset();
        server.reset();
        auto started = netlib::NetServer::Start(config);
        ASSERT_TRUE(started) << started.Reason();
        server = std::move(started).Value();
        handler.server = server.get();
        loop = std::make_unique<Loopback>(*server, handler);
    }

    // Connects a new client and waits for its login to be accepted.
    std::size_t Join(netlib::NetClient& client, std::string_view password = "") {
        const std::size_t index = loop->Add(client);
        client.Connect("127.0.0.1", server->Port(), password, {std::string("hello")});
        EXPECT_TRUE(loop->RunUntil([&] { return client.IsConnected(); }));
        return index;
    }

    RecordingHandler handler;
    std::unique_ptr<netlib::NetServer> server;
    std::unique_ptr<Loopback> loop;
};

}  // namespace netlib_test
