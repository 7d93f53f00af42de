/*
 * Checks the arena scene from the client's side: entering another player's room and leaving it
 * through a real server, and opening the scene with no connection. Both tests read the status
 * label and run frames until the scene changes.
 */
#include "lobby_test_fixture.h"

namespace lobby_test {
namespace {

class ArenaPlaceholderTest : public LobbyTest {
protected:
    std::string Status() {
        // Gives an empty string when the label is not in the world, so a comparison fails with
        // readable text.
        engine::GameObject* status = ui.world.Find("Arena Status");
        return status ? status->GetComponentInChildren<engine::Text>()->GetText() : "";
    }
};

TEST_F(ArenaPlaceholderTest, TheArenaEntersTheRoomsGroupAndLeavesTheMatch) {
    StartServer();
    ASSERT_TRUE(Connect());
    server_test::TestPlayer& bea = OtherPlayer("Bea");
    protocol::RoomProps room;
    room.groupID = OthersRoom(bea, "Duel", "", 10, "TM");
    // Bea is in the group before the client comes, so she can receive the enter and leave lines
    // checked below.
    ASSERT_TRUE(bea.JoinGroup());
    client->ConnectRoom(room, [](const std::string& code) { ADD_FAILURE() << code; });
    ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kMultiplayer; }));
    ASSERT_TRUE(ui.world.Find("Arena Room"));
    EXPECT_EQ(ui.world.Find("Arena Room")->GetComponentInChildren<engine::Text>()->GetText(),
              "Duel");
    ASSERT_TRUE(RunUntil([&] { return client->isPlaying; }));
    EXPECT_EQ(Status(), "In the room - team scores   0 : 0");
    // The others in the group see the newcomer enter.
    EXPECT_TRUE(bea.RpcWith<tc::UpdateLog>(2, protocol::kEnteredRoom));

    ui.Click("Arena Leave Button");
    ASSERT_TRUE(RunUntil([&] { return Scene() == scenes::kGame; }));
    EXPECT_FALSE(client->isPlaying);
    EXPECT_TRUE(client->isConnected);
    EXPECT_TRUE(bea.RpcWith<tc::UpdateLog>(2, protocol::kLeftRoom));
}

TEST_F(ArenaPlaceholderTest, WithoutAConnectionTheWayBackIsStillThere) {
    // No server was started, so the scene is loaded directly by its index.
    ui.world.LoadSceneNow(scenes::kMultiplayerIndex);
    ui.Run(0.1f);
    EXPECT_EQ(Status(), "Not connected to a game server");
    ui.Press(engine::Key::Escape);
    EXPECT_TRUE(RunUntil([&] { return Scene() == scenes::kGame; }));
}

}  // namespace
}  // namespace lobby_test
