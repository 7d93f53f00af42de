/*
 * Plays the main menu the way a player would, by clicks and keys, and checks the header, the play
 * options, the quit notice, the language and a rendered picture. Where a test needs balances,
 * experience or a language, it sets them first and then calls LoadMenu, so the scene has to pick
 * them up as it starts. Windows open and close over a transition, so ui.Run usually steps the
 * world for half a second or more between an action and the check of its result.
 */
#include <gtest/gtest.h>

#include "client/economy/coin_manager.h"
#include "client/progression/experience_manager.h"
#include "client/progression/reward.h"
#include "client/scenes/game_components.h"
#include "client/scenes/game_scene.h"
#include "client/scenes/menu_handler.h"
#include "client/scenes/menu_hud.h"
#include "client/ui/choice_menu.h"
#include "client/ui/idioma_config.h"
#include "engine/application.h"
#include "engine/button.h"
#include "engine/image.h"
#include "engine/input_script_player.h"
#include "engine/render_system.h"
#include "engine/text.h"
#include "engine/ui_image.h"
#include "menu_scene_test.h"

namespace {

class GameSceneTest : public testsupport::MenuSceneTest {
protected:
    // The name source is replaced after the scene is built but before the first frames run, so the
    // header is checked with this name. The lambda keeps the pointer and not a copy of the text,
    // so the argument must outlive the scene, as a string literal does.
    void LoadMenu(const char* player = "Ana") {
        Load("Game", 5, [](engine::World& w) {
            scenes::BuildGameScene(w, testsupport::AuthoredContent().configuracaoKavo);
        });
        Hud().playerName = [player] { return std::string(player); };
        ui.Run(0.1f);
    }
    // Usable only after LoadMenu, since it goes through the GameComponents instance of the loaded
    // scene.
    MenuHandler& Handler() { return *GameComponents::instance->MenuHandler; }
    MenuHUD& Hud() { return *Handler().Hud(); }
    // Searches below the named object too, so a button's name gives its label. The object and its
    // text must exist, as neither pointer is checked.
    std::string TextOf(const char* object) {
        return world.Find(object)->GetComponentInChildren<engine::Text>()->GetText();
    }
};

TEST_F(GameSceneTest, TheHeaderShowsBadgeNameLevelAndBalances) {
    // Set before the scene exists and with no refresh called, so the header has to read these
    // values by itself.
    hub->Experience->IncreaseExperience(EasyTool::EasyInt(10000));
    hub->coinManager->GetData(CoinType::Yellow)->SetValue(EasyTool::EasyInt(1250));
    hub->coinManager->GetData(CoinType::Green)->SetValue(EasyTool::EasyInt(3));
    LoadMenu();
    // 10000 experience: level 11, badge 7 (the eighth, "Sky King").
    EXPECT_EQ(Hud()._ui.userLevel_text->GetText(), "LV. 11");
    EXPECT_EQ(Hud()._ui.userName_text->GetText(), "(Sky King)Ana");
    ASSERT_TRUE(Hud()._ui.elo_image->sprite);
    EXPECT_EQ(Hud()._ui.elo_image->sprite->name, "ui/rank/7");
    EXPECT_EQ(TextOf("Yellow Balance"), "1250");
    EXPECT_EQ(TextOf("Red Balance"), "0");
    EXPECT_EQ(TextOf("Green Balance"), "3");

    // A reward paid while the menu shows refreshes the header.
    hub->coinManager->GetData(CoinType::Red)->SetValue(EasyTool::EasyInt(9));
    // Experience adds up, 10000 + 5000 = 15000, which shows as level 13, while SetValue replaces
    // the red balance outright. The header is told of both by the two refresh calls below.
    hub->Experience->IncreaseExperience(EasyTool::EasyInt(5000));
    RewardRefresh::balances();
    RewardRefresh::experience();
    EXPECT_EQ(TextOf("Red Balance"), "9");
    EXPECT_EQ(Hud()._ui.userLevel_text->GetText(), "LV. 13");
}

TEST_F(GameSceneTest, ANewPlayerIsAtTheFirstBadgeWithAnEmptyBar) {
    LoadMenu("Bo");
    EXPECT_EQ(Hud()._ui.userName_text->GetText(), "(Rookie)Bo");
    EXPECT_EQ(Hud()._ui.userLevel_text->GetText(), "LV. 0");
    EXPECT_EQ(world.Find("Experience Fill")->GetComponent<engine::UiImage>()->fillAmount, 0);
}

TEST_F(GameSceneTest, AnOptionClosesThePlayOptionsFirstAndOpensItsWindowAfterwards) {
    LoadMenu();
    std::vector<std::string> opened;
    Handler().openCreateRoom = [&] { opened.push_back("create"); };
    // Records a different word if the options still show when the call comes, so the comparison
    // further down checks the order as well as the choice.
    Handler().openRoomList = [&] {
        opened.push_back(ui.Shown("Play Option Window") ? "list over the options" : "list");
    };
    Handler().disconnectFromServer = [&] { opened.push_back("disconnect"); };
    Handler().Init();
    ui.Run(0.5f);
    ASSERT_TRUE(ui.Shown("Play Option Window"));
    EXPECT_EQ(Handler()._choice->_ui.tittle_text->GetText(), "Play Option");
    ui.Click("Room list");
    // No time has run since the click: the options no longer count as shown, yet the callback has
    // not been made. It comes during the half second below.
    EXPECT_FALSE(ui.Shown("Play Option Window"));
    EXPECT_TRUE(opened.empty()) << "the closing transition plays first";
    ui.Run(0.5f);
    EXPECT_EQ(opened, std::vector<std::string>{"list"});

    Handler().Init();
    ui.Run(0.5f);
    // Goes straight to the handler with a number that matches no option. It must call none of the
    // recorders, which the final list confirms by holding only the two clicked choices.
    Handler().OnSelect(7);
    ui.Run(0.5f);
    EXPECT_TRUE(ui.Shown("Play Option Window")) << "an unknown option leaves the menu open";
    ui.Click("Leave the server");
    ui.Run(0.5f);
    EXPECT_EQ(opened, (std::vector<std::string>{"list", "disconnect"}));
}

TEST_F(GameSceneTest, PlayAndTheOptionsLeadToTheLobbysWindows) {
    LoadMenu();
    ui.Click("Play Button");  // not connected: the server window first
    ui.Run(0.5f);
    ASSERT_TRUE(ui.Shown("Server Slot 1"));
    ui.Click("Server Close Button");
    ui.Run(0.5f);
    EXPECT_FALSE(ui.Shown("Server Slot 1"));

    // Init opens the play options directly; without a connection the play button would lead to the
    // server window again.
    Handler().Init();
    ui.Run(0.5f);
    ui.Click("Room list");
    // Long enough for two transitions in a row, the options closing and then the next window
    // opening.
    ui.Run(1.0f);
    ASSERT_TRUE(ui.Shown("Rooms Close Button"));
    ui.Click("Rooms Close Button");
    ui.Run(0.5f);
    Handler().Init();
    ui.Run(0.5f);
    ui.Click("Create a room");
    ui.Run(1.0f);
    EXPECT_TRUE(ui.Shown("Room Form Field 1")) << "the wizard starts with the room's name";
}

TEST_F(GameSceneTest, EscapeAsksBeforeLeavingTheGame) {
    LoadMenu();
    // The first Escape brings up the notice and the second dismisses it, without either asking the
    // world to quit.
    ui.Press(engine::Key::Escape);
    ui.Run(0.5f);
    ASSERT_TRUE(ui.Shown("Notice Background"));
    EXPECT_EQ(TextOf("Notice Description"), "Leave Skyfray now?");
    ui.Press(engine::Key::Escape);  // the notice's close
    ui.Run(0.5f);
    EXPECT_FALSE(ui.Shown("Notice Background"));
    EXPECT_FALSE(world.QuitRequested());
    ui.Click("Quit Button");
    ui.Run(0.5f);
    ui.Click("Notice Confirm Button");
    EXPECT_TRUE(world.QuitRequested());
}

TEST_F(GameSceneTest, TheMenuSpeaksTheChosenLanguage) {
    // Saved before the menu loads, so the labels are right from the start. 1 is the value the
    // settings window keeps for Português.
    IdiomaConfig::SaveLanguage(world, 1);
    LoadMenu();
    EXPECT_EQ(TextOf("Play Button"), "Jogar");
    EXPECT_EQ(Hud()._ui.userLevel_text->GetText(), "NV. 0");
    Handler().Init();
    ui.Run(0.5f);
    EXPECT_EQ(Handler()._choice->_ui.tittle_text->GetText(), "Opção de jogo");
    EXPECT_TRUE(engine::FindSelectable(world, "Criar uma sala"));
}

TEST_F(GameSceneTest, APictureOfTheMenuShowsTheHeaderAndItsButtons) {
    hub->coinManager->GetData(CoinType::Yellow)->SetValue(EasyTool::EasyInt(1250));
    // The fixture adds only the interface atlas, so this one is added before the scene is built.
    engine::SpriteLibrary::Of(world).AddAtlas(std::filesystem::path(SKYFRAY_BUILD_SHARE_DIR) /
                                              "art" / "map_isles.atlas.json");
    LoadMenu();
    engine::ApplicationOptions options;
    options.mode = engine::WindowMode::Headless;
    options.width = 1280;
    options.height = 720;
    // Ends the run by itself after three frames; the screenshot is asked for frame 2 and so falls
    // within it.
    options.frameLimit = 3;
    options.fixedFrameSeconds = testsupport::UiDriver::kFrame;
    engine::Application app(world, options);
    engine::PresentWorld(app, world);
    auto file = dir / "menu.png";
    app.ScheduleScreenshot(file, 2);
    app.Run();
    auto shot = engine::LoadImageFile(file);
    ASSERT_TRUE(shot);
    // Counts the pixels inside the object's screen rectangle that pass the test. The rectangle is
    // used directly as picture coordinates, so it must lie within the shot. The end column and row
    // are left out: x 10 with width 20 covers columns 10 to 29.
    auto pixelsOf = [&](const char* name, auto test) {
        engine::Rect r = world.Find(name)->GetComponent<engine::RectTransform>()->ScreenRect();
        int count = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                count += test(shot->At(x, y)) ? 1 : 0;
            }
        }
        return count;
    };
    auto white = [](engine::Color32 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
    auto buttonGrey = [](engine::Color32 p) {
        // Each channel may differ by at most 7, so red passes from 85 to 99 and fails at 84 or
        // 100.
        return std::abs(p.r - 92) < 8 && std::abs(p.g - 97) < 8 && std::abs(p.b - 115) < 8;
    };
    // The counts are lower bounds, well short of a full match, so the exact shape of the letters
    // does not matter.
    EXPECT_GT(pixelsOf("Player Name", white), 300) << "the name is written";
    EXPECT_GT(pixelsOf("Yellow Balance", white), 100) << "the balance is written";
    EXPECT_GT(pixelsOf("Quit Button", buttonGrey), 20000) << "the quit button is drawn";
    EXPECT_GT(pixelsOf("Badge", [](engine::Color32 p) { return p.a > 0 && p.r > 120; }), 500);
}

}  // namespace
