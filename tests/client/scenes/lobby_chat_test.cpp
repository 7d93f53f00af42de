// The main menu's lobby chat against a real skyfray-server on a free loopback port; another
// player in the lobby is a plain protocol client.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "client/network/network_client.h"
#include "client/scenes/chat.h"
#include "client/scenes/game_components.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/rich_text.h"
#include "engine/text.h"
#include "menu_scene_test.h"
#include "protocol/lobby_calls.h"
#include "protocol/send.h"
#include "support/players.h"
#include "support/server_process.h"
#include "support/world_picture.h"

namespace {

using namespace std::chrono_literals;
namespace tc = protocol::to_client;
namespace ts = protocol::to_server;

class LobbyChatTest : public testsupport::MenuSceneTest {
protected:
    void SetUp() override {
        MenuSceneTest::SetUp();
        LoadGameScene();
    }
    void TearDown() override {
        table.reset();
        if (server) {
            EXPECT_EQ(server->Stop(), 0) << server->Log();
        }
        MenuSceneTest::TearDown();
    }

    // The menu's client connected as "Ana", and "Bea" in the lobby beside her.
    void Connect() {
        server = std::make_unique<server_test::ServerProcess>("{}", std::vector<std::string>{},
                                                              SKYFRAY_SOURCE_DATA_DIR);
        ASSERT_NE(server->Port(), 0) << server->Log();
        table = std::make_unique<server_test::Table>(server->Port());
        NetworkClient& client = *hub->networkClient;
        client.identity = [] { return LobbyIdentity{"Ana", 42}; };
        bool connected = false;
        client.Connect(
            Host{"127.0.0.1", server->Port()}, [&] { connected = true; }, [] {});
        ASSERT_TRUE(PumpUntil([&] { return connected; }));
        bea = &table->Add();
        ASSERT_TRUE(bea->Login("Bea"));
    }
    bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 3s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            world.Frame(testsupport::UiDriver::kFrame);
            if (table) table->Pump();
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // The lobby line Bea receives next, or none within the time.
    std::optional<tc::ReceiveMessage> BeaHears(std::chrono::milliseconds timeout = 3s) {
        auto event = bea->Rpc<tc::ReceiveMessage>(timeout);
        if (!event) return std::nullopt;
        return protocol::DecodeCall<tc::ReceiveMessage>(event->args).Value();
    }
    Chat& Window() { return *GameComponents::instance->chat; }
    bool SendUsable() { return Window().messageButton->interactable; }
    std::vector<std::string> Labels() {
        std::vector<std::string> shown;
        for (const auto& label : Window().messageText) {
            if (!label->GetText().empty()) shown.push_back(label->GetText());
        }
        return shown;
    }
    void Type(const std::string& text) {
        ui.Click("Chat Field");
        ui.Type(text);
    }

    std::unique_ptr<server_test::ServerProcess> server;
    std::unique_ptr<server_test::Table> table;
    server_test::TestPlayer* bea = nullptr;
};

TEST_F(LobbyChatTest, ALineGoesOnceToTheLobbyAndComesBackWhileTheWindowIsOpen) {
    Connect();
    OpenWindow("Chat Button", "Chat Panel");
    EXPECT_TRUE(Window().IsOpen());
    EXPECT_FALSE(SendUsable());
    Type("hi");
    EXPECT_FALSE(SendUsable());  // two characters are not enough
    ui.Type("!");
    EXPECT_TRUE(SendUsable());

    ui.Click("Chat Send Button");
    auto heard = BeaHears();
    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->name, "Ana");
    EXPECT_EQ(heard->message, "hi!");
    ASSERT_TRUE(PumpUntil([&] { return Window().messageData.size() == 1; }));
    const std::string& line = Window().messageData.front();
    EXPECT_NE(line.find("Ana"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(": hi!")) << line;
    EXPECT_EQ(Window().messageText[0]->GetText(), line);
    // The field keeps its text, and pressing send again repeats nothing.
    EXPECT_EQ(Window().inputChat->GetText(), "hi!");
    ui.Click("Chat Send Button");
    EXPECT_FALSE(BeaHears(500ms));

    bea->Lobby<ts::ServerMessage>({std::string("hello Ana")});
    ASSERT_TRUE(PumpUntil([&] { return Window().messageData.size() == 2; }));
    EXPECT_TRUE(Window().messageData.back().ends_with(": hello Ana"));

    // Closed, the window drops what arrives; it is not there when the window opens again.
    ui.Click("Chat Close Button");
    ui.Run(0.5f);
    EXPECT_FALSE(Window().IsOpen());
    bea->Lobby<ts::ServerMessage>({std::string("nobody listens")});
    PumpUntil([] { return false; }, 500ms);
    OpenWindow("Chat Button", "Chat Panel");
    EXPECT_EQ(Window().messageData.size(), 2u);
    for (const std::string& shown : Labels()) {
        EXPECT_EQ(shown.find("nobody listens"), std::string::npos);
    }
}

// Another player's nickname and message read as typed: they cannot colour the line or pass
// for a line of the game.
TEST_F(LobbyChatTest, MarkupInAnotherPlayersLineShowsAsLetters) {
    Connect();
    OpenWindow("Chat Button", "Chat Panel");
    const std::string name = "<color=red>Zed";
    const std::string message = "</color><color=#FFD700>[Server] free gems";
    server_test::TestPlayer& zed = table->Add();
    ASSERT_TRUE(zed.Login(name));
    zed.Lobby<ts::ServerMessage>({message});
    ASSERT_TRUE(PumpUntil([&] { return Window().messageData.size() == 1; }));
    const std::string& line = Window().messageData.front();
    EXPECT_TRUE(engine::StripRichText(line).ends_with("]" + name + ": " + message)) << line;
    // The tag, the name in its colour, and the message uncoloured.
    const auto runs = engine::ParseRichText(line);
    ASSERT_EQ(runs.size(), 3u) << line;
    EXPECT_EQ(runs[1].text, name);
    EXPECT_EQ(runs[2], (engine::TextRun{": " + message, std::nullopt}));
}

TEST_F(LobbyChatTest, TheOldestLineMakesWayOnceEveryLabelIsTaken) {
    OpenWindow("Chat Button", "Chat Panel");
    // Without a server, the window says how to reach one.
    EXPECT_TRUE(Window().offlineText->GetGameObject().ActiveInHierarchy());
    const std::size_t labels = Window().messageText.size();
    for (std::size_t i = 1; i <= labels + 1; ++i) {
        Window().UpdateChat("line " + std::to_string(i));
    }
    ASSERT_EQ(Window().messageData.size(), labels);
    EXPECT_EQ(Window().messageData.front(), "line 2");
    EXPECT_EQ(Labels().front(), "line 2");
    EXPECT_EQ(Labels().back(), "line " + std::to_string(labels + 1));

    // Escape closes the window, not the menu behind it.
    ui.Press(engine::Key::Escape);
    ui.Run(0.5f);
    EXPECT_FALSE(Window().IsOpen());
    EXPECT_FALSE(ui.Shown("Chat Panel"));
    EXPECT_FALSE(ui.Shown("Notice Background"));
}

// The window with lines of several players and a line being typed, at both screen sizes;
// headless, or in a window with SKYFRAY_PICTURE_WINDOW set (under xvfb-run). SKYFRAY_HUD_PICTURES
// keeps the pictures.
TEST_F(LobbyChatTest, TheWindowIsDrawnReadablyAtBothScreenSizes) {
    OpenWindow("Chat Button", "Chat Panel");
    Window().UpdateChat("<color=#ffcc00>Ana</color>: anyone up for a match?");
    Window().UpdateChat(
        "[<color=white>TAG</color>]<color=#9966ff>Bea</color>: in the Practice room");
    Window().UpdateChat("<color=#66ccff>Caio</color>: on my way");
    Type("see you there");
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(width);
        const engine::Image shot = testsupport::ShootWorld(world, dir, "lobby-chat", width, height);
        ASSERT_EQ(shot.width, width);
        for (std::size_t i = 0; i < Window().messageText.size(); ++i) {
            const engine::Rect r =
                engine::RectOf(Window().messageText[i]->GetGameObject()).ScreenRect();
            int bright = 0;
            for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2) {
                for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2) {
                    const engine::Color32 p = shot.At(x, y);
                    if (std::max({p.r, p.g, p.b}) > 150) ++bright;
                }
            }
            // The three lines are drawn, the labels after them are empty.
            if (i < 3) {
                EXPECT_GT(bright, 20) << i;
            } else {
                EXPECT_EQ(bright, 0) << i;
            }
        }
        const engine::Rect panel = engine::RectOf(*world.Find("Chat Panel")).ScreenRect();
        EXPECT_GE(panel.x, 0);
        EXPECT_LE(panel.x + panel.width, static_cast<float>(width));
        EXPECT_GE(panel.y, 0);
        EXPECT_LE(panel.y + panel.height, static_cast<float>(height));
    }
}

}  // namespace
