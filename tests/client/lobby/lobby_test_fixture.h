// The main menu's lobby windows on a world with the hub, driven by clicks, against a real
// skyfray-server on a free loopback port when a test starts one.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "client/frame/scene_names.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/lobby/create_room_choice.h"
#include "client/lobby/css_motor.h"
#include "client/lobby/lobby_windows.h"
#include "client/lobby/network_room_list.h"
#include "client/lobby/network_room_slot.h"
#include "client/lobby/network_server_choice.h"
#include "client/network/network_client.h"
#include "client/records/host_address.h"
#include "client/scenes/multiplayer_scene.h"
#include "client/ui/choice_menu.h"
#include "client/ui/notice_dialog.h"
#include "client/ui/notice_motor.h"
#include "engine/button.h"
#include "engine/input_field.h"
#include "engine/text.h"
#include "lobby_content.h"
#include "protocol/room_props.h"
#include "support/players.h"
#include "support/server_process.h"
#include "widget_test.h"

namespace lobby_test {

using namespace std::chrono_literals;
namespace ts = protocol::to_server;
namespace tc = protocol::to_client;

// SetUp registers the menu scene under this index and loads it by the same one; tests compare
// scenes by name instead.
constexpr int kGameIndex = 5;

// SetUp builds the hub and the menu but starts no server. A test that needs one calls StartServer
// first, because Connect, OtherPlayer and OthersRoom rely on the server and the table of players
// it creates.
class LobbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World& world = ui.world;
        for (const char* atlas : {"map_plains", "map_canyon", "map_isles"}) {
            engine::SpriteLibrary::Of(world).AddAtlas(
                std::filesystem::path(SKYFRAY_BUILD_SHARE_DIR) / "art" /
                (std::string(atlas) + ".atlas.json"));
        }
        // The template and all scenes are registered before the first load, since the builder of
        // scene 0 already asks for the hub's instance.
        RegisterStaticComponentsTemplate(world, LobbyContent());
        world.RegisterScene(scenes::kLoading, 0,
                            [](engine::World& w) { StaticComponents::Instance(w); });
        world.RegisterScene(scenes::kStart, scenes::kStartIndex, [](engine::World&) {});
        world.RegisterScene(scenes::kMultiplayer, scenes::kMultiplayerIndex, [](engine::World& w) {
            scenes::BuildMultiplayerScene(w, LobbyContent());
        });
        // The builder runs again on each load of this scene, for example on the way back from the
        // arena, and refills notice, windows and onlineButton. A reference taken from them before
        // a scene change should be fetched again.
        world.RegisterScene(scenes::kGame, kGameIndex, [this](engine::World& w) {
            notice = &BuildNoticeDialog(w);
            windows = BuildLobbyWindows(w, *notice);
            // A menu button that needs a connection.
            onlineButton = &w.CreateObject("Menu Button").AddComponent<engine::Button>();
            windows.serverChoice->_ui.onlinebutton = {engine::HandleOf(*onlineButton)};
        });
        world.LoadSceneNow(0);
        world.Frame(testsupport::UiDriver::kFrame);
        hub = StaticComponents::instance.Get();
        // A fatal failure here also keeps the test body from running, so tests may use hub without
        // checking it.
        ASSERT_NE(hub, nullptr);
        // A copy, because StartServer writes the server's address into it and the authored content
        // is shared by the whole test program.
        game = AuthoredGame();
        hub->configuracaoKavo = &game;
        client = hub->networkClient.Get();
        // The local player is "Ana" in all tests, the name by which they look up her fighter and
        // chat lines.
        client->identity = [] { return LobbyIdentity{"Ana", 42}; };
        world.LoadSceneNow(kGameIndex);
        ui.Run(0.1f);
    }
    void TearDown() override {
        // The other players go before the server is stopped. A test that stops the server itself
        // resets the pointer, so it is not stopped twice; an exit status other than 0 fails the
        // test.
        players.reset();
        if (server) {
            EXPECT_EQ(server->Stop(), 0) << server->Log();
        }
    }

    // The config is JSON text, such as {"maxRooms": 1}. The port is known only once the process
    // runs, so the players' table and the client's game server address are set afterwards; port 0
    // means that the start failed.
    void StartServer(const std::string& config = "{}") {
        server = std::make_unique<server_test::ServerProcess>(config, std::vector<std::string>{},
                                                              SKYFRAY_SOURCE_DATA_DIR);
        ASSERT_NE(server->Port(), 0) << server->Log();
        players = std::make_unique<server_test::Table>(server->Port());
        OverrideGameServer(game, Host{"127.0.0.1", server->Port()});
    }

    // Frames (and the other players' polling) until `done` holds.
    bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 3s) {
        // The timeout is real time, while each frame advances the world by a fixed step. The
        // condition is first tested after one frame, and a condition that is never true simply
        // runs frames for the whole timeout.
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            ui.world.Frame(testsupport::UiDriver::kFrame);
            // The other players are served in the same loop, so they keep up with the server while
            // the client waits.
            if (players) players->Pump();
            if (done()) return true;
            // The server is a process of its own; the pause leaves it time to answer.
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    bool Shows(const std::string& name) {
        return RunUntil([&] { return ui.Shown(name); });
    }
    bool Connect() {
        bool connected = false;
        // The failure callback does nothing, so a refused connection shows as a timeout and a
        // false result.
        client->Connect(
            Host{"127.0.0.1", server->Port()}, [&connected] { connected = true; }, [] {});
        const bool ok = RunUntil([&] { return connected; });
        // The callback holds a reference to a local variable, so it is cleared before returning; a
        // late success would otherwise write to a variable that is gone.
        client->onConnectSucess = nullptr;
        return ok;
    }

    server_test::TestPlayer& OtherPlayer(const std::string& name) {
        server_test::TestPlayer& player = players->Add();
        // EXPECT, not ASSERT, because a fatal assertion cannot be used in a function that returns
        // a value. The player comes back even if the login failed.
        EXPECT_TRUE(player.Login(name));
        return player;
    }
    // Another player's room with that player in it: its group id.
    int OthersRoom(server_test::TestPlayer& owner, const std::string& name,
                   const std::string& password = "", int maxPlayers = 10,
                   const std::string& match = "DM") {
        auto room = owner.CreateRoom(server_test::RoomForm(name, password, maxPlayers, match));
        EXPECT_TRUE(room);
        // A room that could not be made gives group id 0, with the failure already recorded.
        return room.value_or(0);
    }

    const std::string& TextOf(const engine::Handle<engine::Text>& label) {
        return label->GetText();
    }
    const std::string& NoticeTitle() { return TextOf(notice->_ui.tittleText); }
    const std::string& NoticeMessage() { return TextOf(notice->_ui.descriptionText); }
    const std::string& Scene() { return ui.world.ActiveScene().name; }
    // The index counts from 0, and at() throws if the list has no such row.
    NetworkRoomSlot& Row(int index) { return *windows.roomList->_ui.slotData.at(index); }
    ChoiceMenu& Servers() { return *windows.serverChoice->_choice; }
    ChoiceMenu& Choices() { return *windows.createRoom->_choice; }
    CSSMotor& Form() { return *windows.createRoom->_css; }

    // Declared before ui, which refers to a part of it.
    testsupport::WidgetWorld app;
    testsupport::UiDriver& ui = app.ui;
    std::unique_ptr<server_test::ServerProcess> server;
    std::unique_ptr<server_test::Table> players;
    ConfiguracaoKavo game;
    StaticComponents* hub = nullptr;
    NetworkClient* client = nullptr;
    NoticeMotor* notice = nullptr;
    LobbyWindows windows;
    engine::Button* onlineButton = nullptr;
};

}  // namespace lobby_test
