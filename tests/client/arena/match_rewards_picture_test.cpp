// The arena's log, chat, typing line and kill banner drawn over the match HUD and a map, at
// both screen sizes the HUD is laid out for. Headless by default; with SKYFRAY_PICTURE_WINDOW
// set (under xvfb-run) in a window. SKYFRAY_HUD_PICTURES keeps the pictures.
#include <gtest/gtest.h>

#include <algorithm>

#include "client/arena/hud.h"
#include "client/arena/map_scenery.h"
#include "client/arena/match_hud_builder.h"
#include "client/economy/inventory.h"
#include "client/fighter/global_input.h"
#include "client/fighter/on_screen_controls.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "engine/text.h"
#include "engine/touch_keyboard.h"
#include "match_rewards_fixture.h"
#include "support/world_picture.h"

namespace match_rewards_test {
namespace {

class MatchRewardsPictureTest : public MatchRewardsTest {
protected:
    void SetUp() override {
        MatchRewardsTest::SetUp();
        world.Instantiate([this](engine::World& w) -> engine::GameObject& {
            engine::GameObject& arena = *w.Find("Arena Components");
            auto& input = arena.AddComponent<GlobalInput>();
            auto& inventory = arena.AddComponent<Inventory>();
            inventory.database = &content.customDatabase;
            BuildMatchHud(w, *hub, content,
                          BuildOnScreenControls(w, input, content.onScreenControls))
                .UpdateCharacterName("Ana", engine::Color{0.75f, 1, 0, 1});
            return arena;
        });
        RegisterSceneryTemplates(world, content.arena);
        const Map* map = content.mapList.GetData(0);
        ASSERT_TRUE(map);
        InstantiateMap(world, *map);
        engine::GameObject& camera = world.CreateObject("Camera");
        camera.GetTransform().SetPosition({0, 1, -10});
        auto& view = camera.AddComponent<engine::Camera>();
        view.orthographicSize = 2.5f;
        // A sky as light as the brightest map's, behind the lines.
        view.background = {0.62f, 0.6f, 0.9f, 1};

        // Kill lines in the authored colour of " Defeated ".
        const std::string defeated =
            "<color=" + content.arena.room.defeatedHex + "> Defeated </color>";
        chat->UpdateLog("<color=#ffcc00>Ana</color>" + defeated + "<color=#9966ff>Bea</color>");
        rewards->OnDefeatPlayer();
        chat->UpdateLog("<color=#ffcc00>Ana</color>" + defeated + "<color=#9966ff>Caio</color>");
        chat->UpdateChat("<color=#9966ff>Bea</color>: good fight");
        chat->UpdateChat("<color=#ffcc00>Ana</color>: gg");
        chat->Open();
        world.GetInput().AppendText("one more?");
        // The banner's opening plays.
        Run(0.4f);
    }

    engine::Image Shoot(int width, int height) {
        return testsupport::ShootWorld(world, dir, "arena-chat", width, height);
    }

    // Pixels of the rectangle bright enough to be text over the dark scene.
    static int LightPixels(const engine::Image& shot, engine::Rect r) {
        int light = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); y += 2) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); x += 2) {
                if (x < 0 || y < 0 || x >= shot.width || y >= shot.height) continue;
                engine::Color32 p = shot.At(x, y);
                if (std::max({p.r, p.g, p.b}) > 150) ++light;
            }
        }
        return light;
    }
    engine::Rect RectOfText(const engine::Handle<engine::Text>& label) {
        return engine::RectOf(label->GetGameObject()).ScreenRect();
    }
};

TEST_F(MatchRewardsPictureTest, LogChatTypingAndBannerAreDrawnAtBothScreenSizes) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(width);
        engine::Image shot = Shoot(width, height);
        ASSERT_EQ(shot.width, width);
        EXPECT_GT(LightPixels(shot, RectOfText(chat->messageUIList[0])), 20);
        EXPECT_GT(LightPixels(shot, RectOfText(chat->messageChatUIList[0])), 20);
        EXPECT_EQ(LightPixels(shot, RectOfText(chat->messageChatUIList[4])), 0);
        EXPECT_GT(LightPixels(shot, RectOfText(chat->typingLine)), 20);
        EXPECT_GT(LightPixels(shot, RectOfText(rewards->defeatMessageTxt)), 20);

        // The banner keeps clear of the log and the chat.
        const engine::Rect banner = engine::RectOf(*world.Find("Banner")).ScreenRect();
        for (const char* name : {"Log", "Chat"}) {
            const engine::Rect r = engine::RectOf(*world.Find(name)).ScreenRect();
            const bool apart = r.x >= banner.x + banner.width || banner.x >= r.x + r.width ||
                               r.y >= banner.y + banner.height || banner.y >= r.y + r.height;
            EXPECT_TRUE(apart) << name;
        }
        // Every piece keeps within the screen.
        for (const char* name : {"Log", "Chat", "Typing", "Chat Button", "Banner"}) {
            engine::Rect r = engine::RectOf(*world.Find(name)).ScreenRect();
            EXPECT_GE(r.x, 0) << name;
            EXPECT_GE(r.y, 0) << name;
            EXPECT_LE(r.x + r.width, static_cast<float>(width)) << name;
            EXPECT_LE(r.y + r.height, static_cast<float>(height)) << name;
        }
    }
}

}  // namespace
}  // namespace match_rewards_test
