// The arena scene "Multiplayer" built from a room record in a world with the service hub and a
// data folder of the test's own, without a game server: what the server would say is called
// on the components, the room's requests go to a recorder and adverts to a scripted service.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/arena/arena_components.h"
#include "client/arena/arena_config.h"
#include "client/arena/defeat_controller.h"
#include "client/arena/pause_arena.h"
#include "client/arena/spawn_controller.h"
#include "client/frame/static_components.h"
#include "client/hub/static_components_template.h"
#include "client/network/network_client.h"
#include "client/network/room_links.h"
#include "client/progression/propaganda.h"
#include "client/scenes/scenes.h"
#include "client/ui/notice_motor.h"
#include "engine/button.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/text.h"
#include "engine/world.h"
#include "support/scripted_advertising.h"
#include "support/test_data_dir.h"

namespace arena_test {

// The room as the arena sees it: every request it is asked for.
class RecordingRoom : public IRoomRequests {
public:
    // Requests are only noted down, so a test can tell that one was made, and when, without any
    // answer coming back.
    void Respaw() override { ++respawns; }
    void ChatMessage(const std::string& message) override { chat.push_back(message); }
    void Death(int opponentId) override { deaths.push_back(opponentId); }

    int respawns = 0;
    std::vector<std::string> chat;
    std::vector<int> deaths;
};

// The defaults must all name records the authored content has: the refusal test spoils one field
// at a time and expects the reason to name that field.
inline protocol::RoomProps Room(const std::string& match = "DM") {
    protocol::RoomProps room;
    room.roomName = "Duel";
    room.roomMap = 1;
    room.roomGameMode = "O";
    room.roomMatch = match;
    room.roomCharacterType = "A";
    room.roomGameType = "C";
    return room;
}

class ArenaTest : public testsupport::DataDirTest {
protected:
    static constexpr float kFrame = 1.0f / 60;

    // Storage and the hub template come before Instance, as in the game's own start. The scripted
    // adverts then take the place of the hub's advertising handle, so arena code that goes through
    // the hub reaches them.
    void SetUp() override {
        DataDirTest::SetUp();
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        ProvideStorage(world);
        RegisterStaticComponentsTemplate(world, testsupport::AuthoredContent());
        scenes::RegisterScenes(world, testsupport::AuthoredContent());
        hub = StaticComponents::Instance(world);
        world.Instantiate([this](engine::World& w) -> engine::GameObject& {
            engine::GameObject& object = w.CreateObject("Scripted Adverts");
            auto& propaganda = object.AddComponent<Propaganda>();
            auto service = std::make_unique<testsupport::ScriptedAdvertising>();
            // The plain pointer is kept before ownership moves into the component, so tests can
            // script and read the service later.
            adverts = service.get();
            propaganda.service = std::move(service);
            hub->propaganda = engine::HandleOf(propaganda);
            return object;
        });
        // Enter loads a scene, which would otherwise destroy this object and leave both the hub's
        // handle and the adverts pointer without a target.
        world.DontDestroyOnLoad(*world.Find("Scripted Adverts"));
    }

    // The arena of that room, settled.
    void Enter(const protocol::RoomProps& room = Room()) {
        // The record goes in before the load because the arena sets itself up from it while the
        // scene starts.
        hub->networkClient->roomData = room;
        ASSERT_TRUE(world.LoadSceneNow(scenes::kMultiplayerIndex));
        arena = ArenaComponents::instance.Get();
        ASSERT_NE(arena, nullptr);
        // The components are new after every load, so the recorder is handed to them on each
        // Enter. The counts in room_ are not reset and add up over several Enters in one test.
        const auto recorder = [this]() -> IRoomRequests* { return &room_; };
        Config().room = recorder;
        Spawn().room = recorder;
        Defeat().room = recorder;
        Seconds(0.1f);
    }
    void Seconds(float seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames and 1 s gives 60. Plain
        // truncation could lose a frame to float error.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) {
            world.Frame(kFrame);
        }
    }

    // These shortcuts go through the arena pointer, so they may be used only after Enter has
    // succeeded.
    ArenaConfig& Config() { return *arena->arenaConfig; }
    SpawnController& Spawn() { return *arena->SpawnController; }
    PauseArena& Pause() { return *arena->pauseArena; }
    DefeatController& Defeat() { return *arena->defeatController; }
    NoticeMotor& Notice() { return *Pause()._notice; }
    std::string NoticeTitle() { return Notice()._ui.tittleText->GetText(); }
    // Judged by whether the title object can be found in the world, not by any state of the notice
    // itself.
    bool NoticeOpen() { return world.Find("Notice Title") != nullptr; }
    engine::GameObject* SpawnWindow() { return Spawn().animationParam->SelectedWindow(); }
    bool SpawnWindowOpen() { return SpawnWindow() && SpawnWindow()->ActiveInHierarchy(); }
    // Shown and usable, every spawn window button; "hidden" or "unusable" when all are.
    std::string Buttons() {
        // ActiveSelf is the button's own switch, so the answer does not depend on the window being
        // open. With 3 buttons all shown and 1 of them usable, the result is "some usable".
        int shown = 0, usable = 0;
        for (const auto& button : Spawn()._ui.buttonData) {
            shown += button->GetGameObject().ActiveSelf();
            usable += button->interactable;
        }
        const int all = static_cast<int>(Spawn()._ui.buttonData.size());
        // Visibility is decided first: while any button is hidden, the answer says nothing about
        // which are usable.
        if (shown == 0) return "hidden";
        if (shown < all) return "some hidden";
        if (usable == all) return "usable";
        return usable == 0 ? "unusable" : "some usable";
    }

    engine::World world;
    StaticComponents* hub = nullptr;
    ArenaComponents* arena = nullptr;
    testsupport::ScriptedAdvertising* adverts = nullptr;
    RecordingRoom room_;
};

}  // namespace arena_test
