/*
 * Poses a small test skeleton and compares bone ends with positions worked out by hand, then
 * checks how fighter states interpolate between their key poses. The tests share one JSON
 * description, and each builds its own Skeleton from it.
 */
#include <gtest/gtest.h>

#include "artgen/poses.h"

namespace artgen {
namespace {

// Angles are in degrees with y pointing up, so -90 points down. The near thigh runs from (2, 40)
// to (2, 20). The shin has no start of its own, begins where the thigh ends and reaches (2, 0).
const Json Description = Json::parse(R"({
  "bones": [
    {"name": "hip", "start": [0, 40], "length": 0},
    {"name": "torso", "parent": "hip", "start": [0, 40], "direction": 90, "length": 30, "width": [10, 10]},
    {"name": "thigh", "parent": "hip", "pair": {"near": [2, 40], "far": [-2, 40]}, "direction": -90, "length": 20},
    {"name": "shin", "parent": "thigh", "direction": -90, "length": 20}
  ],
  "chains": {"legN": ["thigh.near", "shin.near"]}
})");

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
}

TEST(Skeleton, PairedBonesAndTheirChildrenGetBothSides) {
    const base::Result<Skeleton> skeleton = Skeleton::FromJson(Description);
    ASSERT_TRUE(skeleton.Ok()) << skeleton.Reason();
    EXPECT_EQ(skeleton.Value().WithBase("shin").size(), 2u);
    EXPECT_GE(skeleton.Value().Find("shin.far"), 0);
    // Once a bone is split into sides, its bare name is no longer a bone, and Find answers with a
    // negative index.
    EXPECT_LT(skeleton.Value().Find("shin"), 0);
}

TEST(Skeleton, AnglesAccumulateDownTheChain) {
    const Skeleton skeleton = Skeleton::FromJson(Description).Value();
    struct Case {
        const char* name;
        float thigh, shin;
        Vec2 knee, ankle;
    };
    // Pose angles add to the rest direction and carry on to child bones. Thigh 90 turns -90 into
    // 0, so the knee lies at (22, 40) and the shin goes on level to (42, 40). A shin angle of -90
    // on top points it down again, to (22, 20).
    const Case cases[] = {
        {"rest", 0, 0, {2, 20}, {2, 0}},
        {"thigh raised forward", 90, 0, {22, 40}, {42, 40}},
        {"knee bent back", 0, -90, {2, 20}, {-18, 20}},
        {"raised and bent down", 90, -90, {22, 40}, {22, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pose pose;
        pose.angles = {{"thigh.near", c.thigh}, {"shin.near", c.shin}};
        const PosedSkeleton posed(skeleton, pose);
        const int shin = skeleton.Find("shin.near");
        ExpectNear(posed.Start(shin), c.knee);
        ExpectNear(posed.End(shin), c.ankle);
    }
}

TEST(Skeleton, RootOffsetAndRotationMoveEveryBone) {
    const Skeleton skeleton = Skeleton::FromJson(Description).Value();
    Pose pose;
    pose.offset = {5, 0};
    pose.rotation = 180;
    const PosedSkeleton posed(skeleton, pose);
    // The turn is about the hip at (0, 40), and the offset is added after it. The torso end (0,
    // 70) goes to (0, 10) and then (5, 10); the far ankle (-2, 0) goes to (2, 80) and then (7,
    // 80).
    ExpectNear(posed.End(skeleton.Find("torso")), {5, 10});
    ExpectNear(posed.End(skeleton.Find("shin.far")), {7, 80});
}

TEST(FighterStates, LoopsReturnToTheFirstKeyAndOneShotsEndOnTheLast) {
    const Skeleton skeleton = Skeleton::FromJson(Description).Value();
    const Json poses = Json::parse(R"({"states": [
      {"trigger": "L", "loop": true, "frames": 4, "keys": [{"legN": [0]}, {"legN": [40]}]},
      {"trigger": "S", "frames": 3, "keys": [{"legN": [0]}, {"legN": [40]}], "next": "L"}
    ]})");
    const auto states = ReadFighterStates(poses, skeleton);
    ASSERT_TRUE(states.Ok()) << states.Reason();
    const FighterState& loop = states.Value()[0];
    const FighterState& once = states.Value()[1];
    // The loop spreads 4 frames over two spans, 0 to 40 and back, so frame 2 meets the second key.
    // The one-shot has 3 frames for one span and reaches that key on its last frame.
    EXPECT_FLOAT_EQ(PoseAt(loop, 0).angles.at("thigh.near"), 0);
    EXPECT_FLOAT_EQ(PoseAt(loop, 2).angles.at("thigh.near"), 40);
    EXPECT_FLOAT_EQ(PoseAt(loop, 3).angles.at("thigh.near"), 20);  // halfway back to the first key
    EXPECT_FLOAT_EQ(PoseAt(once, 0).angles.at("thigh.near"), 0);
    EXPECT_FLOAT_EQ(PoseAt(once, 2).angles.at("thigh.near"), 40);
}

}  // namespace
}  // namespace artgen
