/*
 * Checks the two halves of SimpleMath against worked values: a range normalisation that depends on
 * its arguments alone, and sine and cosine waves that read the engine's fixed-step clock. The wave
 * test therefore needs a live TestEngine and steps its frames to a chosen time before comparing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/presentation/SimpleMath.h"
#include "tests/support/TestEngine.h"

namespace game::Utils {
namespace {

struct NormalizeCase {
  float value, min, max, expected;
};

// The last case has its bounds swapped: (3 - 6) / (2 - 6) = 0.75.
TEST(SimpleMathTest, NormalizeFloatIsUnclamped) {
  const NormalizeCase cases[] = {
      {5.0f, 0.0f, 10.0f, 0.5f},  {0.0f, 0.0f, 10.0f, 0.0f},   {10.0f, 0.0f, 10.0f, 1.0f},
      {15.0f, 0.0f, 10.0f, 1.5f}, {-5.0f, 0.0f, 10.0f, -0.5f}, {3.0f, 2.0f, 6.0f, 0.25f},
      {3.0f, 6.0f, 2.0f, 0.75f},
  };
  for (const NormalizeCase& c : cases) {
    EXPECT_FLOAT_EQ(SimpleMath::NormalizeFloat(c.value, c.min, c.max), c.expected)
        << c.value << " in [" << c.min << ", " << c.max << "]";
  }
  // Equal bounds divide by zero; the result is expected to be infinite or NaN, not a substitute
  // number.
  EXPECT_FALSE(std::isfinite(SimpleMath::NormalizeFloat(1.0f, 2.0f, 2.0f)));
}

// Runs frames until the fixed-step clock has reached `seconds`.
void RunUntilFixedTime(engine::testing::TestEngine& game, float seconds) {
  while (engine::Time::fixedTime() < seconds - 1e-4f) game.Frame();
}

TEST(SimpleMathTest, WavesFollowTheFixedStepClockAndHoldAtTimeScaleZero) {
  engine::testing::TestEngine game;
  EXPECT_FLOAT_EQ(SimpleMath::Sin(1.0f, 2.0f), 0.0f);
  EXPECT_FLOAT_EQ(SimpleMath::Cos(1.0f, 2.0f), 2.0f);
  // At 0.5 s the phase is pi * 0.5 * frequency, so frequency 1 gives pi/2.
  RunUntilFixedTime(game, 0.5f);
  // A quarter of a wave at frequency 1; at frequency 2 half a wave.
  EXPECT_NEAR(SimpleMath::Sin(1.0f, 2.0f), 2.0f, 1e-3f);
  EXPECT_NEAR(SimpleMath::Cos(1.0f, 2.0f), 0.0f, 1e-3f);
  EXPECT_NEAR(SimpleMath::Cos(2.0f, 3.0f), -3.0f, 1e-3f);

  const float held = SimpleMath::Sin(0.3f, 1.0f);
  engine::Time::timeScale(0.0f);
  game.RunFor(1.0);
  EXPECT_EQ(SimpleMath::Sin(0.3f, 1.0f), held);
}

}  // namespace
}  // namespace game::Utils
