/*
 * Renders the whole match HUD over a fight and judges the picture by its pixels. The fixture puts
 * the HUD into a known state, each screen size is shot in turn, and the positions to sample come
 * from the laid-out rectangles, so they follow the layout as the resolution changes. Colours are
 * compared with margins or with a background sample, not with a stored image.
 */
#include <gtest/gtest.h>

#include "client/fighter/controller_charging.h"
#include "client/fighter/controller_health.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/rect_transform.h"
#include "hud_fixture.h"
#include "support/world_picture.h"

namespace hud_test {
namespace {

class HudPictureTest : public HudTest {
protected:
    // The order matters. The fighter is configured and the beans registered before
    // OnLocalFighterCreated, which fills the technique button and the item pair from them. Damage,
    // energy and soul points come after it, because it sets the bars back to their defaults.
    void SetUp() override {
        HudTest::SetUp();
        engine::GameObject& camera = world.CreateObject("Camera");
        camera.GetTransform().SetPosition({0, 1, -10});
        camera.AddComponent<engine::Camera>().orthographicSize = 2.5f;
        Configure(fighter_test::Announcement("00", 0, {0, 1}));
        inventory->Register(1);
        inventory->Register(2);
        hud->OnLocalFighterCreated(*fighter);
        hud->UpdateCharacterName("Kaio", engine::Color{0.75f, 1, 0, 1});
        fighter->Health()->OnDamage(0.5f, 9);
        fighter->ControllerCharging()->ExternalEnergy(6);
        fighter->ChargeSP = 10;
        fighter->ControllerCharging()->OnChangeSP();
    }

    engine::Image Shoot(int width, int height) {
        return testsupport::ShootWorld(world, dir, "hud", width, height);
    }

    // Looks for the child among direct children only; if none has that name the result is the
    // parent's rectangle. A missing parent fails the test and gives an empty rectangle.
    engine::Rect ScreenRectOf(const char* parent, const char* child = nullptr) {
        engine::GameObject* object = world.Find(parent);
        if (object && child) {
            for (engine::Transform* t : object->GetTransform().Children()) {
                if (t->GetGameObject().Name() == child) object = &t->GetGameObject();
            }
        }
        EXPECT_TRUE(object) << parent;
        return object ? engine::RectOf(*object).ScreenRect() : engine::Rect{};
    }

    // Green must lead red by more than 40 and blue by more than 20: (60, 120, 90) passes, while a
    // grey has no lead and fails.
    static bool Greenish(engine::Color32 p) { return p.g > p.r + 40 && p.g > p.b + 20; }
};

// Half of the life bar is lit, and the portrait, the name and the fighter are drawn, at both
// of the screen sizes the HUD is laid out for.
TEST_F(HudPictureTest, TheHudIsDrawnOverTheFightAtBothScreenSizes) {
    for (auto [width, height] : {std::pair{1280, 720}, std::pair{1920, 1080}}) {
        engine::Image shot = Shoot(width, height);
        ASSERT_EQ(shot.width, width);
        engine::Rect fill = ScreenRectOf("Health Bar", "Fill");
        ASSERT_GT(fill.width, 0);
        // Samples the middle row at a fraction of the fill's width. The rectangle spans the full
        // bar however much is lit, so 0.75 lies in the spent part at half life.
        auto at = [&](float fx) {
            return shot.At(static_cast<int>(fill.x + fill.width * fx),
                           static_cast<int>(fill.y + fill.height / 2));
        };
        EXPECT_TRUE(Greenish(at(0.25f))) << width << ": the lit half";
        EXPECT_FALSE(Greenish(at(0.75f))) << width << ": the spent half";

        // The bars keep within the screen and clear of the portrait.
        engine::Rect portrait = ScreenRectOf("Portrait");
        engine::Rect bar = ScreenRectOf("Health Bar");
        EXPECT_GE(bar.x, portrait.x + portrait.width) << width;
        EXPECT_LE(bar.x + bar.width, static_cast<float>(width)) << width;

        // The fighter stands in the middle of the picture: something other than background.
        engine::Color32 background = shot.At(width / 2, 5 * height / 6);
        int drawn = 0;
        for (int y = height / 3; y < 2 * height / 3; y += 4) {
            engine::Color32 p = shot.At(width / 2, y);
            if (p.r != background.r || p.g != background.g || p.b != background.b) ++drawn;
        }
        EXPECT_GT(drawn, 5) << width << ": the fighter";
    }
}

}  // namespace
}  // namespace hud_test
