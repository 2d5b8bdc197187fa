/*
 * Checks how a child's world pose follows from its parent's, and how changing parents affects it.
 * Each test starts with two unparented objects in a fresh engine. Positions are compared within a
 * tolerance because rotations bring rounding.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  testing::TestEngine game;
  Transform& parent = GameObject::Create("parent").transform();
  Transform& child = GameObject::Create("child").transform();
};

TEST_F(TransformTest, WorldPoseComposesParentTranslationRotationAndScale) {
  child.SetParent(&parent, false);
  // The local point is scaled to (2, 0, 0), turned to (0, 0, -2), then moved by the parent's
  // position to (10, 0, -2).
  child.localPosition({1.0f, 0.0f, 0.0f});
  parent.localPosition({10.0f, 0.0f, 0.0f});
  parent.localRotation(Euler(0.0f, 90.0f, 0.0f));
  parent.localScale({2.0f, 2.0f, 2.0f});
  // A quarter turn about y takes +x to -z in this left-handed frame.
  ExpectNear(child.position(), {10.0f, 0.0f, -2.0f});
  ExpectNear(child.InverseTransformPoint(child.position()), {0.0f, 0.0f, 0.0f});
}

TEST_F(TransformTest, CachedWorldMatrixFollowsAnAncestorMove) {
  child.SetParent(&parent, false);
  // Reading the position before the move lets a cached matrix form, so the second read shows that
  // the parent's move refreshes it.
  ExpectNear(child.position(), {0.0f, 0.0f, 0.0f});
  parent.position({0.0f, 5.0f, 0.0f});
  ExpectNear(child.position(), {0.0f, 5.0f, 0.0f});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseWhenAsked) {
  parent.position({3.0f, 0.0f, 0.0f});
  parent.rotation(Euler(0.0f, 45.0f, 0.0f));
  child.position({1.0f, 2.0f, 3.0f});
  // Passing true recomputes the local pose so that the world pose stays; false keeps the local
  // values instead.
  child.SetParent(&parent, true);
  ExpectNear(child.position(), {1.0f, 2.0f, 3.0f});
  child.SetParent(nullptr, false);
  EXPECT_EQ(parent.childCount(), 0u);
}

TEST_F(TransformTest, RefusesToBecomeItsOwnAncestor) {
  child.SetParent(&parent);
  // This would close a cycle, so it is refused and the existing link stays as it was.
  parent.SetParent(&child);
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(child.parent(), &parent);
}

TEST_F(TransformTest, FacingPlusXTheLeftIsPlusZ) {
  parent.rotation(Euler(0.0f, 90.0f, 0.0f));
  ExpectNear(parent.forward(), {1.0f, 0.0f, 0.0f});
  ExpectNear(-parent.right(), {0.0f, 0.0f, 1.0f});
}

}  // namespace
}  // namespace engine
