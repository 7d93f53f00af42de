/*
 * Runs the player camera in a small world of its own and checks where it stands and how large its
 * view is after simulated frames. OwnerIt places the camera on a fighter at once, and later frames
 * ease it towards that fighter plus an offset, below a ceiling. Zooms go through the camera's
 * effects object and change the same orthographic size that OwnerIt sets back to the map's value.
 */
#include <gtest/gtest.h>

#include "client/arena/camera_effects.h"
#include "client/arena/player_camera.h"
#include "client/records/arena_settings.h"
#include "client/records/map_list.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/world.h"

namespace {

constexpr float kFrame = 1.0f / 60;

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // The offset is subtracted from the fighter's position: a fighter at height 2 with ajuste
        // -1 brings the camera to 2 - (-1) = 3.
        settings.ajuste = {0, -1};
        settings.defaultSize = 2.5f;
        settings.toSize = 1.5f;
        camera = &BuildPlayerCamera(world, settings);
        // Differs from both defaultSize and toSize, so a size of 2.8 can only have come from the
        // map.
        map.cameraSize = 2.8f;
        camera->map = &map;
        camera->SetCameraLimit(4.5f, {0, 0, -10}, map.cameraSize);
        fighter = &world.CreateObject("fighter");
        fighter->GetTransform().SetPosition({3, 1, 0});
        world.Frame(kFrame);
    }

    engine::Vec3 CameraAt() const { return camera->myself->Position(); }
    float Size() const { return camera->_camera->orthographicSize; }
    // The cast drops any partial frame, so a run can end one frame short when the float division
    // lands just under a whole number. Checks after it need some slack in time.
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            world.Frame(kFrame);
        }
    }

    engine::World world;
    ArenaCameraSettings settings;
    Map map;
    PlayerCamera* camera = nullptr;
    engine::GameObject* fighter = nullptr;
};

TEST_F(CameraTest, FollowsTheFighterSmoothlyWithoutOvershootingItsOffset) {
    camera->OwnerIt(fighter->GetTransform());
    // Taking an owner jumps straight to its position, without the offset and without easing; only
    // the depth of -10 is kept.
    EXPECT_EQ(CameraAt(), (engine::Vec3{3, 1, -10}));
    fighter->GetTransform().SetPosition({8, 2, 0});
    float lastX = CameraAt().x;
    for (int i = 0; i < 120; ++i) {
        world.Frame(kFrame);
        EXPECT_GE(CameraAt().x, lastX);
        EXPECT_LE(CameraAt().x, 8.0f);
        lastX = CameraAt().x;
    }
    // Two seconds are more than six smoothing times: the camera has arrived, ajuste above.
    EXPECT_NEAR(CameraAt().x, 8, 1e-2);
    EXPECT_NEAR(CameraAt().y, 3, 1e-2);
    EXPECT_EQ(CameraAt().z, -10);
}

TEST_F(CameraTest, AFighterAboveTheCeilingIsFollowedSidewaysOnly) {
    camera->OwnerIt(fighter->GetTransform());
    fighter->GetTransform().SetPosition({-6, 20, 0});
    Seconds(3);
    EXPECT_NEAR(CameraAt().x, -6, 1e-2);
    // Without the ceiling the height would settle at 20 + 1 = 21; the limit given to
    // SetCameraLimit holds it at 4.5.
    EXPECT_FLOAT_EQ(CameraAt().y, 4.5f);
}

TEST_F(CameraTest, StaysStillFromGoodByeUntilTheNextOwnerAtTheMapsSize) {
    camera->OwnerIt(fighter->GetTransform());
    Seconds(1);
    camera->OnDeathEffect();
    Seconds(0.6f);
    camera->GoodByeCamera();
    EXPECT_FALSE(camera->Enabled());
    engine::Vec3 still = CameraAt();
    fighter->GetTransform().SetPosition({-10, 3, 0});
    Seconds(1);
    EXPECT_EQ(CameraAt(), still);
    // The death zoom leaves the size at 1.5, and saying goodbye does not restore it. That waits
    // for the next OwnerIt.
    EXPECT_FLOAT_EQ(Size(), settings.toSize);

    engine::GameObject& next = world.CreateObject("next fighter");
    next.GetTransform().SetPosition({1, 0.5f, 0});
    camera->OwnerIt(next.GetTransform());
    EXPECT_TRUE(camera->Enabled());
    EXPECT_TRUE(camera->followPlayer);
    EXPECT_EQ(CameraAt(), (engine::Vec3{1, 0.5f, -10}));
    EXPECT_FLOAT_EQ(Size(), map.cameraSize);
}

TEST_F(CameraTest, AFollowedFighterThatGoesAwayLeavesTheCameraWhereItIs) {
    camera->OwnerIt(fighter->GetTransform());
    Seconds(0.2f);
    world.Destroy(*fighter);
    world.Frame(kFrame);
    // Taken after the frame that follows the destruction, so it is the resting place once the
    // target is gone.
    engine::Vec3 still = CameraAt();
    Seconds(0.5f);
    EXPECT_EQ(camera->Target(), nullptr);
    EXPECT_EQ(CameraAt(), still);
}

TEST_F(CameraTest, TheDefeatZoomStepsEachFrameAndEndsAtExactlyItsSize) {
    camera->cameraEffects->ChangeSpeed(2.5f, 1.5f, 0.5f);
    EXPECT_FLOAT_EQ(Size(), 2.5f);
    float last = Size();
    int frames = 0;
    // The cap of 100 frames turns a zoom that never finishes into a failed check instead of an
    // endless loop.
    while (camera->cameraEffects->Zooming() && frames < 100) {
        world.Frame(kFrame);
        EXPECT_LE(Size(), last);
        last = Size();
        ++frames;
    }
    // 0.5 s of 1/60 s frames: 30 steps (31 when the sum of the frames falls short), then
    // the end size.
    EXPECT_NEAR(frames, 31, 1);
    EXPECT_EQ(Size(), 1.5f);
    EXPECT_EQ(camera->cameraEffects->finalValue, 1.5f);
}

TEST_F(CameraTest, ANewZoomReplacesOneUnderWay) {
    camera->cameraEffects->ChangeSpeed(2.5f, 1.5f, 0.5f);
    Seconds(0.2f);
    camera->cameraEffects->ChangeSpeed(1.0f, 3.0f, 0.1f);
    // Runs to about 0.7 s after the first zoom began, past its 0.5 s length, so a first zoom still
    // running would have pulled the size to 1.5.
    Seconds(0.5f);
    EXPECT_EQ(Size(), 3.0f);
}

}  // namespace
