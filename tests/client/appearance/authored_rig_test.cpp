// Rigs of the authored skins, drawn with the built art: every layer finds its controller
// and sprites, and the aura and the triggers change the picture.
#include <gtest/gtest.h>

#include "client/appearance/animator_pooling.h"
#include "client/appearance/character_animator_param.h"
#include "client/appearance/controller_animation.h"
#include "client/appearance/customize_character.h"
#include "engine/animator.h"
#include "engine/camera.h"
#include "engine/image.h"
#include "engine/render_system.h"
#include "engine/resources.h"
#include "engine/software_renderer.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"
#include "support/test_data_dir.h"

namespace {

// Renders rigs off screen. Fighter dresses a rig from the authored database; Drawn steps the
// world, paints it into a 160 by 160 buffer and reduces it to one number, so tests compare
// pictures by how many pixels are lit, not by content.
class AuthoredRigTest : public ::testing::Test {
protected:
    AuthoredRigTest() {
        engine::Resources::SetRoots({SKYFRAY_BUILD_SHARE_DIR, SKYFRAY_SOURCE_ASSETS_DIR});
        world.SetScreenSize({160, 160});
        auto& camera = world.CreateObject("Camera").AddComponent<engine::Camera>();
        camera.orthographicSize = 0.6f;
        camera.background = {0, 0, 0, 1};
        pool = &world.CreateObject("Animator Pool").AddComponent<AnimatorPooling>();
    }
    // The roots are set through a static call and so outlive the fixture; clearing them keeps
    // later tests from finding this art.
    ~AuthoredRigTest() override { engine::Resources::SetRoots({}); }

    // The database, broadcaster and pool are wired before the rig is built. The calls keep the
    // order of RigTest::Apply: level and race first, then the outfit, its slots, and last the
    // overrides of the level.
    CustomizeCharacter& Fighter(const GlobalAPI::Character& character, size_t skin, int level) {
        engine::GameObject& fighter = world.CreateObject("Fighter");
        auto& animation = fighter.AddComponent<ControllerAnimation>();
        auto& rig = fighter.AddComponent<CustomizeCharacter>();
        rig.UseDatabase(&testsupport::AuthoredContent().customDatabase);
        rig.animation = engine::HandleOf(animation);
        rig.pool = engine::HandleOf(*pool);
        rig.Init(level, character.Race, character.Transformation);
        rig.Configure(character.SkinShop[skin].OutfitData);
        rig.ConfigureElement();
        rig.ConfigureTransformationProperty();
        return rig;
    }

    // Pixels of the picture that are not the black background.
    int Drawn() {
        // Stepping first lets a trigger sent just before reach the picture; each call therefore
        // also moves the animations on by 0.02 s.
        world.Frame(0.02f);
        engine::DrawList list;
        engine::RenderSystem::Of(world).Build(list, world.ScreenSize());
        engine::PixelTarget target{pixels.data(), 160, 160, 160 * 4, engine::PixelOrder::RGBA};
        renderer.Clear(target, {0, 0, 0, 255});
        renderer.Draw(target, list);
        int drawn = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            // Alpha is left out because the cleared background is opaque too. A part painted pure
            // black counts as background.
            drawn += pixels[i] != 0 || pixels[i + 1] != 0 || pixels[i + 2] != 0;
        }
        return drawn;
    }

    engine::World world;
    AnimatorPooling* pool = nullptr;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(160 * 160 * 4);
    engine::SoftwareRenderer renderer;
};

TEST_F(AuthoredRigTest, EverySkinDrawsEveryLayerAtEveryLevel) {
    for (const GlobalAPI::Character* character : testsupport::AuthoredContent().Characters()) {
        for (size_t skin = 0; skin < character->SkinShop.size(); ++skin) {
            for (int level = 0; level < static_cast<int>(character->Data.size()); ++level) {
                SCOPED_TRACE(character->id + " skin " + std::to_string(skin) + " level " +
                             std::to_string(level));
                CustomizeCharacter& rig = Fighter(*character, skin, level);
                // Guards the loop below, which would pass without checking anything on an empty
                // rig.
                ASSERT_GE(rig.slotData.size(), 8u);
                for (const auto& slot : rig.slotData) {
                    if (!slot->enabled) continue;
                    ASSERT_TRUE(slot->animator->Controller()) << EnumName(slot->type);
                    EXPECT_TRUE(slot->renderer->GetSprite()) << EnumName(slot->type);
                }
                // The slots go back to the pool before the fighter they hang under is destroyed,
                // so the next rig can borrow them.
                rig.OnDeath();
                world.Destroy(rig.GetGameObject());
                world.Frame(0.02f);
            }
        }
    }
}

TEST_F(AuthoredRigTest, TheFigureMovesWithItsTriggersAndTheAuraShowsWhileCharging) {
    const GlobalAPI::Character& character = *testsupport::AuthoredContent().FindCharacter("00");
    CustomizeCharacter& rig = Fighter(character, 0, 0);
    auto& broadcaster = *rig.GetGameObject().GetComponent<ControllerAnimation>();
    broadcaster.UpdateAnimation("I");
    const int idle = Drawn();
    EXPECT_GT(idle, 1500);  // a figure, not a speck
    broadcaster.UpdateAnimation("E");
    const int charging = Drawn();
    rig.EnableAura(true);
    const int withAura = Drawn();
    EXPECT_GT(withAura, charging + 500);
    broadcaster.UpdateAnimation("D");
    rig.EnableAura(false);
    // Forty steps of 0.02 s give the D animation 0.8 s to play. The aura is already off, so it
    // cannot cause the difference.
    for (int i = 0; i < 40; ++i) {
        world.Frame(0.02f);
    }
    EXPECT_NE(Drawn(), idle);  // lying down
}

}  // namespace
