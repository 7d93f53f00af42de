// The fixture of end-to-end server tests: a server with its settings, a table of players, and
// the common road of two players into one room.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/players.h"
#include "support/server_process.h"

namespace server_test {

class ServerTest : public ::testing::Test {
protected:
    void Start(const std::string& config = "{}", std::vector<std::string> args = {}) {
        server = std::make_unique<ServerProcess>(config, std::move(args));
        ASSERT_NE(server->Port(), 0) << server->Log();
        table = std::make_unique<Table>(server->Port());
    }
    void TearDown() override {
        table.reset();
        if (server) {
            EXPECT_EQ(server->Stop(), 0) << "clean shutdown on SIGTERM\n" << server->Log();
        }
    }

    // A creates a room, B enters it; both join the group.
    void TwoInRoom(TestPlayer& a, TestPlayer& b, const std::string& match = "DM",
                   bool gadgets = false) {
        ASSERT_TRUE(a.Login("Ana"));
        ASSERT_TRUE(b.Login("Bea"));
        auto room = a.CreateRoom("Duel", match, gadgets);
        ASSERT_TRUE(room);
        ASSERT_TRUE(a.JoinGroup());
        b.Lobby<protocol::to_server::ConnectRoom>({std::int32_t{*room}});
        ASSERT_TRUE(b.Rpc<protocol::to_client::ConnectedToRoom>());
        ASSERT_TRUE(b.JoinGroup());
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<Table> table;
};

}  // namespace server_test
