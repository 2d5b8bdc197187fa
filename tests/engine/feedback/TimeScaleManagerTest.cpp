/*
 * Checks how time scale events change the game's speed and how long they last. Trigger sends a
 * request, the engine's TimeScaleManager service carries it out over the following frames, and the
 * tests read the result from Time. Durations count real time, so 60 frames are always one second
 * here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/feedback/TimeScaleEvent.h"
#include "engine/feedback/TimeScaleManager.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

class TimeScaleManagerTest : public ::testing::Test {
 protected:
  // Restores normal speed for whatever runs next. A destructor's body runs before the members are
  // destroyed, so the engine still exists at this point.
  ~TimeScaleManagerTest() override { Time::timeScale(1.0f); }

  bool active() { return game.engine().Service<TimeScaleManager>().effectActive(); }
  // The time scale after each of `frames` frames.
  std::vector<float> Scales(int frames) {
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
      game.Frame();
      scales.push_back(Time::timeScale());
    }
    return scales;
  }

  testing::TestEngine game;  // 60 frames a second
};

TEST_F(TimeScaleManagerTest, SetForADurationHoldsForThatMuchRealTimeThenNormalSpeed) {
  TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.2f, 0.5f, false, 0.1f, false);
  EXPECT_EQ(Time::timeScale(), 0.2f) << "at once, without lerp";
  // 29 frames are about 0.483 s of real time. Counted in time slowed to 0.2, the half second would
  // take 150 frames.
  game.RunFrames(29);
  EXPECT_EQ(Time::timeScale(), 0.2f) << "the duration is real time, not stretched by itself";
  EXPECT_TRUE(active());
  game.RunFrames(1);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(active());
}

TEST_F(TimeScaleManagerTest, LerpEasesDownForTheDurationThenBackUpToExactlyNormal) {
  TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.2f, 0.5f, true, 5.0f, false);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "a lerp starts from where the scale is";
  const std::vector<float> down = Scales(29);
  for (std::size_t i = 1; i < down.size(); ++i) EXPECT_LT(down[i], down[i - 1]);
  // The gap is 0.8, so the first step is 0.8 × 5 / 60, about 0.067, giving about 0.933.
  EXPECT_NEAR(down.front(), 1.0f - 0.8f * 5.0f / 60.0f, 1e-4f) << "speed × frame time of the gap";
  EXPECT_GT(down.back(), 0.2f);
  // Each step closes just a share of the gap, so the return is given ten seconds.
  const std::vector<float> up = Scales(600);
  EXPECT_GT(up[1], up[0]) << "after the duration it heads back to normal";
  EXPECT_EQ(up.back(), 1.0f);
  EXPECT_FALSE(active());
}

TEST_F(TimeScaleManagerTest, InfiniteHoldsUntilReset) {
  TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.3f, 0.1f, false, 0.1f, true);
  // Runs far beyond the 0.1 s duration, which an infinite effect ignores.
  game.RunFor(2.0);
  EXPECT_EQ(Time::timeScale(), 0.3f);
  EXPECT_TRUE(active());
  // A reset returns to normal speed at once and ignores the zero scale passed with it.
  TimeScaleEvent::Trigger(TimeScaleMethods::Reset, 0.0f, 0.0f, false, 0.0f, false);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(active());
  game.RunFor(0.5);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeScaleManagerTest, ANewEffectReplacesTheRunningOne) {
  TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.2f, 1.0f, false, 0.1f, false);
  // Half of the first effect's second is left when the new one arrives.
  game.RunFrames(30);
  TimeScaleEvent::Trigger(TimeScaleMethods::For, 0.5f, 0.25f, false, 0.1f, false);
  EXPECT_EQ(Time::timeScale(), 0.5f);
  game.RunFrames(15);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "the first effect's remaining half second is gone";
  EXPECT_FALSE(active());
}

}  // namespace
}  // namespace engine
