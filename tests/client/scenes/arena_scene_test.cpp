// The arena's own side of a match, on the real "Multiplayer" scene: the set-up from the room
// record, the team scoreboard, the HUD's screen group, the spawn window, the pause notice and
// the defeat flow, and that nothing of a defeat outlives the scene.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "arena_fixture.h"
#include "client/arena/hud.h"
#include "client/arena/player_camera.h"
#include "client/frame/scene_names.h"
#include "client/records/map_list.h"
#include "client/records/match_rules.h"
#include "client/records/others.h"
#include "client/stores/user_data.h"
#include "client/ui/sound_manager.h"
#include "client/web/global_ranking_insert.h"
#include "client/web/social_manager.h"
#include "engine/audio_source.h"
#include "engine/canvas_group.h"
#include "engine/http_client.h"

namespace arena_test {
namespace {

TEST_F(ArenaTest, TheRoomRecordSetsTheArenaUp) {
    // Name and colour are stored before Enter, since the HUD takes them over while the arena is
    // being set up.
    hub->socialManager->RegisterWithoutLogin("Kai");
    hub->UserData->NicknameColor(2);
    protocol::RoomProps room = Room("TM");
    room.roomMap = 2;
    room.roomCanFly = true;
    room.ignoreAttributes = true;
    room.reverseTransformation = true;
    Enter(room);
    ArenaConfig& config = Config();
    const Map& map = *hub->mapList->GetMapById(2);
    // Comparing addresses shows that the arena uses the hub's own map record and not a copy of it.
    EXPECT_EQ(config.map, &map);
    EXPECT_EQ(config.match->properly, "TM");
    EXPECT_EQ(config.gameMode->properly, "O");
    EXPECT_EQ(config.characterType->properly, "A");
    EXPECT_EQ(config.gameType->properly, "C");
    EXPECT_TRUE(config.podeVoar);
    // The record above leaves this ability unset, so it must stay off while flying is on.
    EXPECT_FALSE(config.podeVirarGorvan);
    EXPECT_TRUE(config.IgnoreAttributes());
    EXPECT_TRUE(config.ReverseTransformation());
    // The map's scenery, background and camera limits.
    EXPECT_NE(world.Find(map.mapObject), nullptr);
    EXPECT_NE(world.Find("Background"), nullptr);
    PlayerCamera& camera = *arena->playerCamera;
    EXPECT_EQ(camera.maxCameraY, map.cameraLimite);
    EXPECT_EQ(camera.map, &map);
    // The player's name in the nickname colour.
    HUD& hud = *arena->hud;
    EXPECT_EQ(hud.characterName->GetText(), "Kai");
    EXPECT_EQ(hud.characterName->color, hub->others->GetColor(2));
    // The room is entered: the battle music plays.
    EXPECT_EQ(hub->soundManager->audioSourceLoop->PlayingClip(), hub->soundManager->battleSound);
}

TEST_F(ArenaTest, ARecordNamingWhatTheGameLacksIsRefusedBeforeAnythingIsBuilt) {
    struct Case {
        const char* name;
        // A lambda without captures converts to this plain function pointer, which lets each case
        // carry its own way of spoiling the record.
        void (*spoil)(protocol::RoomProps&);
        const char* reason;
    };
    const Case cases[] = {
        {"map", [](protocol::RoomProps& r) { r.roomMap = 99; }, "map 99"},
        {"game type", [](protocol::RoomProps& r) { r.roomGameType = "X"; }, "game type \"X\""},
        {"game mode", [](protocol::RoomProps& r) { r.roomGameMode = ""; }, "game mode \"\""},
        {"match", [](protocol::RoomProps& r) { r.roomMatch = "tm"; }, "match kind \"tm\""},
        {"characters", [](protocol::RoomProps& r) { r.roomCharacterType = "Z"; },
         "character type \"Z\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A team match is used on purpose: it would have a scoreboard, so a missing one proves
        // that the set-up stopped early.
        protocol::RoomProps room = Room("TM");
        c.spoil(room);
        Enter(room);
        // A second passes so that a window or scoreboard arriving late would still be noticed by
        // the checks below.
        Seconds(1);
        EXPECT_EQ(Config().map, nullptr);
        EXPECT_EQ(world.Find("Team Score"), nullptr);
        EXPECT_FALSE(SpawnWindowOpen());
        EXPECT_EQ(NoticeTitle(), "Error");
        // The test looks for the reason inside the text, so the wording around it can change
        // freely.
        EXPECT_NE(Notice()._ui.descriptionText->GetText().find(c.reason), std::string::npos)
            << Notice()._ui.descriptionText->GetText();
        EXPECT_NE(hub->soundManager->audioSourceLoop->PlayingClip(), hub->soundManager->battleSound)
            << "a refused room starts no battle music";
    }
}

TEST_F(ArenaTest, KillsOfATeamScoreForTheOtherTeam) {
    struct Case {
        const char* victim;
        int team1;
        int team2;
    };
    Enter(Room("TM"));
    ASSERT_NE(world.Find("Team Score"), nullptr);
    // The argument is the victim's team: from 3:4 a fallen "T1" fighter gives 3:5 and a fallen
    // "T2" fighter 4:4. "NT" and an empty team change neither score.
    for (const Case& c : {Case{"T1", 3, 5}, Case{"T2", 4, 4}, Case{"NT", 3, 4}, Case{"", 3, 4}}) {
        SCOPED_TRACE(c.victim);
        // The score is put back to 3:4 each time, so no case builds on the one before.
        Config().UpdateTeamScore(3, 4);
        Config().SetTeamPoint(c.victim);
        EXPECT_EQ(Config().scoreTeam1, c.team1);
        EXPECT_EQ(Config().scoreTeam2, c.team2);
        EXPECT_EQ(Config().placarTeam1Text->GetText(), std::to_string(c.team1));
        EXPECT_EQ(Config().placarTeam2Text->GetText(), std::to_string(c.team2));
    }
}

TEST_F(ArenaTest, ADeathmatchHasNoScoreboard) {
    Enter(Room("DM"));
    EXPECT_EQ(world.Find("Team Score"), nullptr);
}

TEST_F(ArenaTest, TheHudComesAndGoesWithItsPanelsInputAtTheirOwnSetting) {
    Enter();
    ArenaConfig& config = Config();
    ASSERT_EQ(config.telasIngame.size(), 1u);
    std::vector<MenuGroupCanvas>& panels = config.telasIngame[0].menus;
    ASSERT_GE(panels.size(), 2u);
    // One panel is given the opposite setting, so a HUD that simply switched input on for all
    // panels, or tied it to their visibility, would fail.
    panels[1].blockMenus = false;
    // Showing again after hiding checks that the trip through hidden has not lost a panel's input
    // setting.
    for (bool show : {true, false, true}) {
        SCOPED_TRACE(show);
        config.ShowGameHud(show);
        EXPECT_EQ(config.canvasObject->ActiveSelf(), show);
        for (const MenuGroupCanvas& panel : panels) {
            EXPECT_EQ(panel.canvas->GetGameObject().ActiveSelf(), show);
            EXPECT_EQ(panel.canvas->interactable, panel.blockMenus);
            EXPECT_EQ(panel.canvas->blocksRaycasts, panel.blockMenus);
        }
    }
}

TEST_F(ArenaTest, TheGroupsAnswerOpensTheSpawnWindowAndASpawnAsksTheRoomOnceItHasClosed) {
    Enter();
    EXPECT_FALSE(SpawnWindowOpen());
    // This call takes the place of the server's answer; until it comes the window stays shut.
    Spawn().OnGameReady();
    EXPECT_EQ(Buttons(), "unusable") << "until the window has opened";
    Seconds(1);
    ASSERT_TRUE(SpawnWindowOpen());
    EXPECT_EQ(Buttons(), "usable");

    // The buttons lock at once, which keeps a second press from asking for another spawn while the
    // window is closing.
    Spawn().Spawn();
    EXPECT_EQ(Buttons(), "unusable");
    EXPECT_EQ(room_.respawns, 0) << "not before the window has closed";
    Seconds(1);
    EXPECT_FALSE(SpawnWindowOpen());
    EXPECT_EQ(room_.respawns, 1);

    // The local fighter's spawn: the HUD in, the banner out.
    adverts->banner = BannerShown::Shown;
    Spawn().OnPlayerSpawned();
    EXPECT_TRUE(arena->hud->GetGameObject().ActiveSelf());
    // The banner was set to shown just before the spawn, so hidden here can only come from the
    // spawn itself.
    EXPECT_EQ(adverts->banner, BannerShown::Hidden);
}

TEST_F(ArenaTest, TheItemsButtonReopensTheSpawnWindowWhenTheItemWindowCloses) {
    // The item window only keeps the callback it is given, so the test decides when it "closes".
    struct ItemWindow : IItemWindow {
        void Request(std::function<void()> close) override {
            ++requests;
            onClose = std::move(close);
        }
        int requests = 0;
        std::function<void()> onClose;
    } items;
    Enter();
    // The component gets a pointer to a local object, so the item window must be asked for within
    // this test.
    Spawn()._inventory.Set(&items);
    Spawn().OnGameReady();
    Seconds(1);
    Spawn().RequestInventory();
    Seconds(1);
    EXPECT_FALSE(SpawnWindowOpen());
    // This has to hold before going on, as calling an empty std::function would throw.
    ASSERT_EQ(items.requests, 1);
    items.onClose();
    Seconds(1);
    EXPECT_TRUE(SpawnWindowOpen());
    EXPECT_EQ(Buttons(), "usable") << "as they were";
}

TEST_F(ArenaTest, ThePauseOpensOnceAndItsCloseEventRunsOnceAfterTheNoticeHasClosed) {
    Enter();
    Pause().PauseGame();
    Seconds(1);
    ASSERT_TRUE(NoticeOpen());
    EXPECT_TRUE(Pause().Pause());
    EXPECT_EQ(NoticeTitle(), "Pause");
    EXPECT_EQ(Notice()._ui.descriptionText->GetText(), "Do you want to leave the match?");
    // A second pause changes nothing, not even a notice configured since.
    Notice().ConfigureTittle("Something else");
    // The changed title is a marker: had the second pause configured the notice again, it would
    // read "Pause".
    Pause().PauseGame();
    EXPECT_EQ(NoticeTitle(), "Something else");

    int closed = 0;
    Pause().ConfigureCloseEvent([&closed] { ++closed; });
    // Close only starts the closing; the paused state and the close event both wait until the
    // notice has gone.
    Notice().Close();  // the close button
    EXPECT_TRUE(Pause().Pause()) << "until the notice has closed";
    Seconds(1);
    EXPECT_FALSE(NoticeOpen());
    EXPECT_FALSE(Pause().Pause());
    EXPECT_EQ(closed, 1);
    // A second pause, this time ended by DesPauseGame, checks that the event was dropped after its
    // first run and that it has to be configured anew for each pause.
    Pause().PauseGame();
    Seconds(1);
    Pause().DesPauseGame();
    Seconds(1);
    EXPECT_EQ(closed, 1) << "once";
}

TEST_F(ArenaTest, LeavingThroughThePauseSubmitsTheScoreOnlyForASignedInPlayer) {
    // The ranking service: every score posted to it.
    httplib::Server service;
    // The handler runs on the server's thread while the test reads the list on its own, so both
    // sides take this lock.
    std::mutex mutex;
    std::vector<httplib::Params> posted;
    service.Post("/score", [&](const httplib::Request& request, httplib::Response& answer) {
        std::lock_guard lock(mutex);
        posted.push_back(request.params);
        answer.set_content("ok", "text/plain");
    });
    // With one request per connection, no idle connection is left open to hold up the stop at the
    // end.
    service.set_keep_alive_max_count(1);
    // The system picks a free port. Binding comes before the thread starts, so the number is known
    // and connections are accepted by the time a score is sent.
    const int port = service.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { service.listen_after_bind(); });
    engine::HttpClient http;
    world.Provide(http);
    // Answers are handed over on the world's own thread, at the start of a frame; without this
    // hook a finished request would never reach the game.
    world.AddHook(engine::FramePhase::BeginFrame, [&http] { http.Poll(); });
    auto postedCount = [&] {
        std::lock_guard lock(mutex);
        return posted.size();
    };

    struct Case {
        const char* player;
        bool signedIn;
    };
    // The signed-out case must come first, because signing in lasts for the rest of the test and
    // the posted scores add up: 0 after the first pass, 1 after the second.
    for (const Case& c : {Case{"offline", false}, Case{"signed in", true}}) {
        SCOPED_TRACE(c.player);
        if (c.signedIn) hub->socialManager->Register(GlobalUserInfo("Kai"), "player-7");
        Enter();
        GlobalRankingInsert& ranking = *arena->rankingInsert;
        ranking.url = "http://127.0.0.1:" + std::to_string(port) + "/score";
        // Three kills are counted here, and the posted score is expected to be "3".
        for (int kill = 0; kill < 3; ++kill) {
            ranking.Increase();
        }
        Pause().PauseGame();
        Seconds(1);
        Notice().Confirm();
        EXPECT_FALSE(Notice()._ui.confirmButton->interactable);
        // The score is answered before the match is left; not connected, nobody would answer
        // the leave, so the main menu comes at once after that.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        // The answer comes over a real socket, so the wait is bounded by clock time and not by a
        // number of frames. The short sleep in the loop gives the server thread room to work.
        while (world.ActiveScene().name != scenes::kGame &&
               std::chrono::steady_clock::now() < deadline) {
            world.Frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_EQ(world.ActiveScene().name, scenes::kGame);
        ASSERT_EQ(postedCount(), c.signedIn ? 1u : 0u);
    }
    std::lock_guard lock(mutex);
    EXPECT_EQ(posted[0].find("score")->second, "3");
    // The score is filed under the selected character's id, not under the "player-7" used to sign
    // in.
    EXPECT_EQ(posted[0].find("uniqueId")->second, hub->UserData->SelectedCharacter()->id);
    // Stopping makes the listening call return; without it the join would wait for ever.
    service.stop();
    serving.join();
}

TEST_F(ArenaTest, ADefeatBringsTheButtonsBackAfterTheWaitAndTheAdvertisingStep) {
    struct Case {
        const char* name;
        bool pauseOpen;
        bool chatOpen;
        bool advertReady;
        int advertsShown;
    };
    // An advert is ready in the chat case and still none is shown, so it is the open chat that
    // holds it back. In the pause case none is ready, which leaves that case to check the closing
    // of the notice.
    const Case cases[] = {
        {"no advert ready", false, false, false, 0},
        {"an advert", false, false, true, 1},
        {"typing in the chat", false, true, true, 0},
        {"the pause open", true, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter();
        adverts->interstitialReady = c.advertReady;
        adverts->interstitialShown = 0;
        // The capture by reference is sound because the cases outlive every frame run in this
        // loop.
        Defeat().isChatOpened = [&c] { return c.chatOpen; };
        if (c.pauseOpen) {
            Pause().PauseGame();
            Seconds(1);
            ASSERT_TRUE(NoticeOpen());
        }
        Defeat().OnPlayerDefeated();
        // After 0.6 s the window is open but the advertising step has not come yet; the further
        // second below takes the flow past it.
        Seconds(0.6f);
        // The pause notice has gone first and the window is open, buttons hidden.
        EXPECT_FALSE(Pause().Pause());
        EXPECT_FALSE(NoticeOpen());
        EXPECT_TRUE(SpawnWindowOpen());
        EXPECT_EQ(Buttons(), "hidden");
        // Hiding the banner at this point means that only the advertising step can be what shows
        // it again.
        adverts->banner = BannerShown::Hidden;
        Seconds(1);
        EXPECT_EQ(adverts->banner, BannerShown::Shown);
        EXPECT_EQ(adverts->interstitialShown, c.advertsShown);
        if (c.advertsShown) {
            EXPECT_EQ(Buttons(), "hidden") << "while the advert plays";
            // The buttons must be back as soon as the advert closes: no frame runs between this
            // event and the check.
            adverts->events.interstitialClosed();
        }
        EXPECT_EQ(Buttons(), "usable");
    }
}

TEST_F(ArenaTest, TheDefeatNoticesButtonsRespawnOnceItHasClosedOrLeave) {
    Enter();
    // After the title come the action for the close button and then the one for the confirm
    // button: closing leaves the room, confirming respawns.
    Notice().Configure(
        "Defeated", [this] { Defeat().LeaveRoom(); }, [this] { Defeat().Respaw(); });
    Notice().Open();
    Seconds(1);
    Notice().Confirm();
    EXPECT_FALSE(Notice()._ui.closeButton->interactable);
    EXPECT_EQ(room_.respawns, 0) << "not before the notice has closed";
    Seconds(1);
    EXPECT_FALSE(NoticeOpen());
    EXPECT_EQ(room_.respawns, 1);

    // Configured anew for the second half, which takes the other button.
    Notice().Configure(
        "Defeated", [this] { Defeat().LeaveRoom(); }, [this] { Defeat().Respaw(); });
    Notice().Open();
    Seconds(1);
    Notice().Close();
    Seconds(0.1f);
    EXPECT_EQ(world.ActiveScene().name, scenes::kGame);
    // Still the one respawn from the first half: leaving must not ask for another.
    EXPECT_EQ(room_.respawns, 1);
}

TEST_F(ArenaTest, NothingOfADefeatOutlivesTheScene) {
    // The scene is left at two points: soon after the defeat, during the wait, and later, when the
    // advert may already be playing.
    for (float stage : {0.1f, 1.2f}) {
        SCOPED_TRACE(stage);
        Enter();
        adverts->interstitialReady = true;
        adverts->interstitialShown = 0;
        Defeat().OnPlayerDefeated();
        Seconds(stage);
        // This load is only requested here, unlike the immediate one in Enter, so a few frames
        // follow before the scene is checked.
        world.LoadScene(scenes::kGame);
        Seconds(0.1f);
        ASSERT_EQ(world.ActiveScene().name, scenes::kGame);
        // A routine still counted here would go on working on arena objects that the scene change
        // has destroyed.
        EXPECT_EQ(world.Routines().Count(), 0u);
        // Two seconds are longer than the whole defeat flow, so any step that survived would have
        // shown itself by now.
        Seconds(2);
        // An advert that was playing ends in another scene: its callback finds nothing.
        if (adverts->interstitialShown) adverts->events.interstitialClosed();
        Seconds(0.1f);
        EXPECT_EQ(world.ActiveScene().name, scenes::kGame);
    }
}

}  // namespace
}  // namespace arena_test
