/*
 * Pins down the numeric rules of the math helpers: rounding and clamping to int, the order and
 * range of Euler angles, and the limits of stepping, comparing and interpolating. The tests are
 * independent and share no state.
 */
#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <utility>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {
namespace {

TEST(MathTest, RoundingForDisplayGoesHalfToEven) {
  // Ties go to the even neighbour, so 2.5 gives 2 but 1.5 also gives 2; 2.49 and 2.51 are no ties
  // and go to the nearest.
  const std::pair<float, int> cases[] = {{0.5f, 0},   {1.5f, 2},  {2.5f, 2},  {-0.5f, 0},
                                         {-1.5f, -2}, {2.49f, 2}, {2.51f, 3}, {173.99f, 174}};
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
}

// A balance the HUD cannot show as an int shows as the nearest one it can, never wrapped.
TEST(MathTest, RoundingForDisplayClampsWhatAnIntCannotHold) {
  const float infinity = std::numeric_limits<float>::infinity();
  // 2147483648 is one past INT_MAX. The next float below it is 2147483520, which fits and must
  // come through unchanged. NaN has no nearest int and reads 0.
  const std::pair<float, int> cases[] = {
      {1e30f, INT_MAX},
      {2147483648.0f, INT_MAX},
      {infinity, INT_MAX},
      {-1e30f, INT_MIN},
      {-2147483648.0f, INT_MIN},
      {-infinity, INT_MIN},
      {2147483520.0f, 2147483520},
      {std::numeric_limits<float>::quiet_NaN(), 0},
  };
  for (const auto& [value, rounded] : cases) EXPECT_EQ(RoundToInt(value), rounded) << value;
}

TEST(MathTest, EulerAnglesApplyZThenXThenY) {
  // With y applied first, forward would turn to (1,0,0), which the x turn leaves alone, and its y
  // would be 0 instead of -1.
  const Quaternion q = Euler(90.0f, 90.0f, 0.0f);
  // x first tips forward down to -y... then y turns it: forward (0,0,1) -> (0,-1,0) stays.
  const Vector3 forward = q * Vectors::forward;
  EXPECT_NEAR(forward.y, -1.0f, 1e-5f);
  const Quaternion zx = Euler(0.0f, 0.0f, 90.0f);
  const Vector3 right = zx * Vectors::right;
  EXPECT_NEAR(right.y, 1.0f, 1e-5f);
}

TEST(MathTest, EulerAnglesRoundTrip) {
  // Angles come back in 0 to 360, so 350 must not return as -10. No x here is near 90 or 270,
  // where y and z turn about the same axis and cannot be told apart.
  const Vector3 cases[] = {{10.0f, 20.0f, 30.0f}, {0.0f, 270.0f, 0.0f}, {350.0f, 5.0f, 100.0f}};
  for (const Vector3& angles : cases) {
    const Vector3 back = EulerAngles(Euler(angles));
    EXPECT_LT(Angle(Euler(back), Euler(angles)), 1e-2f);
    EXPECT_NEAR(back.x, angles.x, 1e-2f);
    EXPECT_NEAR(back.y, angles.y, 1e-2f);
    EXPECT_NEAR(back.z, angles.z, 1e-2f);
  }
}

TEST(MathTest, MoveTowardsNeverOvershoots) {
  EXPECT_TRUE(ApproximatelyEqual(MoveTowards(Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), 0.25f),
                                 Vector3(0.25f, 0.0f, 0.0f)));
  EXPECT_TRUE(ApproximatelyEqual(MoveTowards(Vector3(0.0f), Vector3(1.0f, 0.0f, 0.0f), 5.0f),
                                 Vector3(1.0f, 0.0f, 0.0f)));
  // A step of 5 from 3 stops at 0 rather than reaching -2.
  EXPECT_FLOAT_EQ(MoveTowards(3.0f, 0.0f, 5.0f), 0.0f);
}

TEST(MathTest, VectorEqualityIsSquaredDistanceBelowOneTenBillionth) {
  // 5e-6 squared is 2.5e-11, below 1e-10; 2e-5 squared is 4e-10, above it.
  EXPECT_TRUE(ApproximatelyEqual(Vector3(1.0f), Vector3(1.0f + 5e-6f, 1.0f, 1.0f)));
  EXPECT_FALSE(ApproximatelyEqual(Vector3(1.0f), Vector3(1.0f + 2e-5f, 1.0f, 1.0f)));
}

TEST(MathTest, LerpUnclampedExtrapolates) {
  // 1.5 of the way from 0 to 10 is 15; Lerp holds the fraction at 1 and stops at 10.
  EXPECT_FLOAT_EQ(LerpUnclamped(0.0f, 10.0f, 1.5f), 15.0f);
  EXPECT_FLOAT_EQ(Lerp(0.0f, 10.0f, 1.5f), 10.0f);
}

}  // namespace
}  // namespace engine
