/*
 * Drives the server window through its two entrances. PlayOrConnect leads to the play options, at
 * once when connected and otherwise after a server has been picked; Open is the connect control,
 * which shows the window when offline and disconnects when online. Each test puts the server in
 * the state it needs, clicks the first slot and follows the feedback text until the window closes
 * or reports failure. A counter of play-option openings tells the two entrances apart.
 */
#include "lobby_test_fixture.h"

namespace lobby_test {
namespace {

// Replaces the play-options callback with a counter, so a test sees how often the options would
// open. The base set-up has to run first, because the callback is set on a window it provides.
class ServerChoiceTest : public LobbyTest {
protected:
    void SetUp() override {
        LobbyTest::SetUp();
        windows.serverChoice->onPlayOptions = [this] { ++playOptions; };
    }
    const std::string& Feedback() { return TextOf(Servers()._ui.feedback_text); }

    int playOptions = 0;
};

TEST_F(ServerChoiceTest, ThePlayButtonConnectsFirstThenOpensThePlayOptions) {
    EXPECT_FALSE(onlineButton->interactable) << "not connected when the menu starts";
    StartServer();
    windows.serverChoice->PlayOrConnect();
    ASSERT_TRUE(Shows("Server Slot 1"));
    EXPECT_EQ(TextOf(Servers()._ui.tittle_text), "Server");

    ui.Click("Server Slot 1");
    EXPECT_EQ(Feedback(), "Connecting..");
    // Close button and slot are both locked during an attempt, so it can be neither abandoned nor
    // started twice.
    EXPECT_FALSE(Servers()._ui.closeButton->interactable);
    EXPECT_FALSE(ui.world.Find("Server Slot 1")->GetComponent<engine::Button>()->interactable);
    ASSERT_TRUE(RunUntil([&] { return playOptions == 1; }));
    // Checked in the very frame the counter rises, which is what proves the order.
    EXPECT_FALSE(ui.Shown("Server Window")) << "closed before the options open";
    EXPECT_TRUE(onlineButton->interactable);
    EXPECT_EQ(Feedback(), "");

    // Connected: the options at once, no window.
    windows.serverChoice->PlayOrConnect();
    // Read without running a frame: when connected, the callback runs inside the call.
    EXPECT_EQ(playOptions, 2);
    // Something that must not happen cannot be waited for, so half a second is given for a window
    // that would open late.
    ui.Run(0.5f);
    EXPECT_FALSE(ui.Shown("Server Window"));

    // The connect control disconnects without opening anything.
    windows.serverChoice->Open();
    // The button goes off at once, while isConnected falls only some frames later.
    EXPECT_FALSE(onlineButton->interactable);
    ASSERT_TRUE(RunUntil([&] { return !client->isConnected; }));
    ui.Run(0.5f);
    EXPECT_FALSE(ui.Shown("Server Window"));
    EXPECT_EQ(Scene(), scenes::kGame);
}

TEST_F(ServerChoiceTest, AFailedAttemptLeavesTheListUsableForAnother) {
    StartServer();
    client->identity = [] { return LobbyIdentity{"", 42}; };  // refused by the server
    windows.serverChoice->Open();
    ASSERT_TRUE(Shows("Server Slot 1"));
    ui.Click("Server Slot 1");
    ASSERT_TRUE(RunUntil([&] { return Feedback() == "Fail to connect.."; }));
    EXPECT_TRUE(Servers()._ui.closeButton->interactable);
    // The second attempt below clicks this same slot, so it has to be usable again.
    EXPECT_TRUE(ui.world.Find("Server Slot 1")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(onlineButton->interactable);

    // The client asks for the identity anew at each attempt, so swapping the function is enough
    // for the next one to succeed.
    client->identity = [] { return LobbyIdentity{"Ana", 42}; };
    ui.Click("Server Slot 1");
    EXPECT_EQ(Feedback(), "Connecting..");
    ASSERT_TRUE(RunUntil([&] { return !ui.Shown("Server Window"); }));
    EXPECT_TRUE(client->isConnected);
    EXPECT_TRUE(onlineButton->interactable);
    EXPECT_EQ(playOptions, 0) << "opened by the connect control: it simply closes";
}

TEST_F(ServerChoiceTest, AServerThatIsDownSaysSoAndTheMenuStaysUsable) {
    StartServer();
    EXPECT_EQ(server->Stop(), 0);
    server.reset();  // its port is now answered by nobody
    windows.serverChoice->PlayOrConnect();
    ASSERT_TRUE(Shows("Server Slot 1"));
    ui.Click("Server Slot 1");
    EXPECT_EQ(Feedback(), "Connecting..");
    // A longer limit is passed because no server replies and the failure has to be found on the
    // client's side.
    ASSERT_TRUE(RunUntil([&] { return Feedback() == "Fail to connect.."; }, 10s));
    EXPECT_EQ(playOptions, 0);
    ui.Click("Server Close Button");
    ASSERT_TRUE(RunUntil([&] { return !ui.Shown("Server Window"); }));
    EXPECT_TRUE(ui.world.Find("Menu Button")) << "the menu is still there";
    EXPECT_EQ(Scene(), scenes::kGame);
}

TEST_F(ServerChoiceTest, TheWindowCloses) {
    windows.serverChoice->Open();
    ASSERT_TRUE(Shows("Server Close Button"));
    ui.Press(engine::Key::Escape);
    EXPECT_TRUE(RunUntil([&] { return !ui.Shown("Server Window"); }));
    // Opening again after Escape also shows that closing leaves the window reusable.
    windows.serverChoice->Open();
    ASSERT_TRUE(Shows("Server Close Button"));
    ui.Click("Server Close Button");
    EXPECT_TRUE(RunUntil([&] { return !ui.Shown("Server Window"); }));
}

}  // namespace
}  // namespace lobby_test
