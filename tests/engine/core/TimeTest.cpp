/*
 * Checks the scaled and unscaled clocks, the fixed step and the seeded random draws. The test
 * engine advances time by 1/60 s per frame, and its clock can be skipped ahead to imitate a long
 * frame. FixedCounter records how often fixed steps run and which delta they see.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

class FixedCounter : public Behaviour {
 public:
  int steps = 0;
  float deltaSeen = 0.0f;
  void FixedUpdate() override {
    ++steps;
    // Inside a fixed step deltaTime is the step length, 0.02 s, not the length of the frame.
    deltaSeen = Time::deltaTime();
  }
};

TEST(TimeTest, ScaledAndUnscaledClocksAdvanceTogetherUntilScaled) {
  testing::TestEngine game;
  game.RunFrames(60);
  EXPECT_NEAR(Time::time(), 1.0f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 1.0f, 1e-4f);
  Time::timeScale(0.5f);
  // A second of real time at half speed adds 0.5 s to the scaled clock and 1 s to the unscaled
  // one.
  game.RunFrames(60);
  EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime(), 0.5f / 60.0f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 1.0f / 60.0f, 1e-6f);
}

TEST(TimeTest, ALongFrameIsClampedToAThirdOfASecondOfGameTime) {
  testing::TestEngine game;
  // The skip adds to the frame's own 1/60 s, so the unscaled delta is about 2.017 s while the
  // scaled one stops at a third.
  game.clock().Skip(2.0);
  game.Frame();
  EXPECT_NEAR(Time::deltaTime(), 1.0f / 3.0f, 1e-6f);
  EXPECT_NEAR(Time::unscaledDeltaTime(), 2.0f + 1.0f / 60.0f, 1e-5f);
}

TEST(TimeTest, FixedStepsRunFiftyTimesASecondOfScaledTime) {
  testing::TestEngine game;
  FixedCounter& counter = GameObject::Create("c").AddComponent<FixedCounter>();
  game.Frame();  // starts the counter
  counter.steps = 0;
  game.RunFrames(60);
  // Steps of 0.02 s do not line up with frames of 1/60 s, so one step either way is allowed.
  EXPECT_NEAR(counter.steps, 50, 1);
  EXPECT_FLOAT_EQ(counter.deltaSeen, 0.02f);
  Time::timeScale(0.0f);
  counter.steps = 0;
  game.RunFrames(60);
  EXPECT_EQ(counter.steps, 0);
}

TEST(TimeTest, NegativeTimeScaleIsRefused) {
  testing::TestEngine game;
  testing::LogCapture log;
  Time::timeScale(-1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(log.errors().size(), 1u);
}

TEST(RandomTest, SameSeedReplaysTheSameDraws) {
  auto draws = [] {
    // Seeding inside the lambda makes both calls start from the same state.
    Random::InitState(42);
    std::vector<float> values;
    for (int i = 0; i < 5; ++i) values.push_back(Random::Range(0.0f, 10.0f));
    values.push_back(static_cast<float>(Random::Range(0, 100)));
    return values;
  };
  EXPECT_EQ(draws(), draws());
}

TEST(RandomTest, IntRangeExcludesItsEndAndFloatRangeStaysInside) {
  Random::InitState(7);
  bool sawLow = false;
  for (int i = 0; i < 2000; ++i) {
    const int draw = Random::Range(3, 6);
    ASSERT_GE(draw, 3);
    ASSERT_LT(draw, 6);
    sawLow |= draw == 3;
    const float value = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(value, -1.0f);
    ASSERT_LE(value, 1.0f);
  }
  EXPECT_TRUE(sawLow);
  // An empty integer range returns its start, although the end is otherwise excluded.
  EXPECT_EQ(Random::Range(4, 4), 4);
}

}  // namespace
}  // namespace engine
