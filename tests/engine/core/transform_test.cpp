/*
 * Checks how a Transform combines its local values with those of its parents, in both directions,
 * and what reparenting and reordering do to place and sibling index.
 */
#include <gtest/gtest.h>

#include "engine/world.h"

namespace engine {
namespace {

// Compares with a tolerance, since rotations leave small float errors.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

TEST(TransformTest, WorldValuesComposeThroughParents) {
    World world;
    Transform& parent = world.CreateObject("p").GetTransform();
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({-1, 2, 1});
    parent.SetLocalEulerAngles({0, 0, 90});
    Transform& child = world.CreateObject("c", &parent).GetTransform();
    child.SetLocalPosition({1, 0, 0});
    // Scaled by -1 on x, then turned a quarter: (1,0) -> (-1,0) -> (0,-1), then moved.
    ExpectNear(child.Position(), {10, -1, 0}, "position");
    ExpectNear(child.LossyScale(), {-1, 2, 1}, "scale");
    ExpectNear(parent.InverseTransformPoint(child.Position()), {1, 0, 0}, "inverse");

    // The world position has to be taken back through the parent: (-10,0) after the move, (0,10)
    // after undoing the turn, (0,5) after undoing the scale.
    child.SetPosition({0, 0, 0});
    ExpectNear(child.Position(), {0, 0, 0}, "set world position");
}

TEST(TransformTest, ReparentingKeepsTheWorldPlaceWhenAsked) {
    World world;
    Transform& a = world.CreateObject("a").GetTransform();
    a.SetLocalPosition({5, 5, 0});
    Transform& b = world.CreateObject("b").GetTransform();
    b.SetLocalPosition({1, 1, 0});
    b.SetParent(&a, KeepWorldPosition::Yes);
    ExpectNear(b.Position(), {1, 1, 0}, "kept");
    // Without a second argument the world place is kept, so the local position goes from (-4,-4)
    // back to (1,1); that is why the next step gives (6,6).
    b.SetParent(nullptr);
    b.SetParent(&a, KeepWorldPosition::No);
    ExpectNear(b.Position(), {6, 6, 0}, "local kept");
    EXPECT_EQ(a.Find("b"), &b);
}

TEST(TransformTest, SiblingOrderCanBeChanged) {
    World world;
    Transform& root = world.CreateObject("root").GetTransform();
    Transform& first = world.CreateObject("1", &root).GetTransform();
    Transform& second = world.CreateObject("2", &root).GetTransform();
    first.SetAsLastSibling();
    EXPECT_EQ(root.Children().front(), &second);
    EXPECT_EQ(first.SiblingIndex(), 1u);
}

}  // namespace
}  // namespace engine
