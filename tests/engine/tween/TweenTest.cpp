/*
 * Drives tweens frame by frame through a TestEngine and checks the values they write and the
 * callbacks they run. At 60 frames a second the usual half-second tween takes 30 frames, and the
 * frame counts in the tests follow from that. Most tests animate the fixture's gauge through
 * TweenGauge, which also records into a trace that outlives the gauge. Parameterised fixtures
 * built on the same base cover time scale, loops, rotation, destroyed targets and kills.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenService.h"
#include "engine/tween/Tweens.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Something with a value to animate; its memory goes when its object is destroyed, so a tween
// that touched it afterwards would show under the address sanitizer.
class Gauge : public Behaviour {
 public:
  float value = 0.0f;
};

// Every write a tween made, and every callback it ran, outside the gauge's memory.
struct Trace {
  std::vector<float> writes;
  int updates = 0;
  int completions = 0;
};

class TweenTest : public ::testing::Test {
 protected:
  // Starts a tween owned by the gauge and returns its handle, so a test can chain a delay, an ease
  // or loops before the first frame runs. The setter and both callbacks record into the fixture's
  // single trace, so two tweens made here add to the same counts.
  Tween TweenGauge(Gauge& gauge, float to, float duration) {
    Gauge* g = &gauge;
    return Tweens::To<float>(
               gauge, [g] { return g->value; },
               [this, g](float v) {
                 g->value = v;
                 trace.writes.push_back(v);
               },
               to, duration)
        .OnUpdate([this] { ++trace.updates; })
        .OnComplete([this] { ++trace.completions; });
  }

  testing::TestEngine game;  // 60 frames a second
  // Members are initialised in declaration order, so game has to stay above this line: the engine
  // must exist before the object is created. The reference dangles once the object is destroyed;
  // from then on a test may read only the trace.
  Gauge& gauge = GameObject::Create("gauge").AddComponent<Gauge>();
  Trace trace;
};

TEST_F(TweenTest, ReachesItsTargetExactlyAtItsDurationOnTheDefaultOutQuad) {
  gauge.value = 2.0f;
  TweenGauge(gauge, 6.0f, 0.5f);
  // 15 of 30 frames is half time, where out-quad gives 1 - 0.5 * 0.5 = 0.75, so the gauge stands
  // at 2 + 4 * 0.75 = 5.
  game.RunFrames(15);
  EXPECT_NEAR(gauge.value, 2.0f + 4.0f * 0.75f, 1e-4f) << "out-quad is 3/4 of the way at half time";
  // Stops at frame 29, one short of the end, so that the single frame below proves the tween
  // completes on frame 30 and not before.
  game.RunFrames(14);
  EXPECT_LT(gauge.value, 6.0f);
  EXPECT_EQ(trace.completions, 0);
  game.RunFrames(1);
  EXPECT_EQ(gauge.value, 6.0f);
  EXPECT_EQ(trace.completions, 1);
  EXPECT_EQ(trace.updates, 30) << "one update a frame, the last one included";
  game.RunFrames(10);
  EXPECT_EQ(trace.writes.size(), 30u) << "a completed tween writes nothing more";
}

TEST_F(TweenTest, TakesItsStartValueWhenItStartsAfterItsDelay) {
  TweenGauge(gauge, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  game.RunFrames(15);
  gauge.value = 4.0f;  // moved by something else during the delay
  // Frame 29 of a 30-frame delay, the last one on which nothing may have been written.
  game.RunFrames(14);
  EXPECT_TRUE(trace.writes.empty()) << "nothing is written during the delay";
  // Frame 45 is 15 frames past the delay, so the value is 4 + (10 - 4) * 0.5 = 7. A start value
  // taken at creation would give 5.
  game.RunFrames(16);
  EXPECT_NEAR(gauge.value, 7.0f, 1e-4f) << "halfway from 4, where it stood when the delay ended";
  game.RunFrames(15);
  EXPECT_EQ(gauge.value, 10.0f);
}

struct TimeBaseCase {
  const char* name;
  bool delayedCall;
  bool independent;
};

// TweenTest already derives from Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class TimeBaseTest : public TweenTest, public ::testing::WithParamInterface<TimeBaseCase> {};

TEST_P(TimeBaseTest, OnlyTheIndependentOnesRunWhileTheGameIsFrozen) {
  const TimeBaseCase& c = GetParam();
  bool called = false;
  Tween tween = c.delayedCall ? Tweens::DelayedCall(0.5f, [&] { called = true; })
                              : TweenGauge(gauge, 1.0f, 0.5f).OnComplete([&] { called = true; });
  tween.SetUpdate(c.independent);
  Time::timeScale(0.0f);
  // Twice the half-second duration, so an independent tween or call has time to finish, while a
  // scaled one has not advanced at all.
  game.RunFor(1.0);
  EXPECT_EQ(called, c.independent);
  if (!c.delayedCall) {
    EXPECT_EQ(gauge.value, c.independent ? 1.0f : 0.0f);
  }
  // The scale is set on Time and not on the fixture, so the test puts it back. The EXPECT checks
  // above do not return on failure, so this line is still reached.
  Time::timeScale(1.0f);
}

INSTANTIATE_TEST_SUITE_P(Bases, TimeBaseTest,
                         ::testing::Values(TimeBaseCase{"ScaledTween", false, false},
                                           TimeBaseCase{"IndependentTween", false, true},
                                           TimeBaseCase{"ScaledDelayedCall", true, false},
                                           TimeBaseCase{"IndependentDelayedCall", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, SlowMotionStretchesAScaledTweenButNotAnIndependentOne) {
  Gauge& other = GameObject::Create("other").AddComponent<Gauge>();
  TweenGauge(gauge, 1.0f, 0.5f).SetEase(Ease::Linear);
  TweenGauge(other, 1.0f, 0.5f).SetEase(Ease::Linear).SetUpdate(true);
  Time::timeScale(0.5f);
  // 30 frames at half speed give the scaled tween 0.25 of its 0.5 seconds, hence 0.5, while the
  // independent one gets the full half second. Both write to the shared trace, so only the gauges
  // are checked.
  game.RunFrames(30);
  EXPECT_NEAR(gauge.value, 0.5f, 1e-4f);
  EXPECT_EQ(other.value, 1.0f);
  Time::timeScale(1.0f);
}

struct LoopCase {
  const char* name;
  // Counts the first run too: 2 means two runs in all. The test below this table shows -1 running
  // on without end.
  int loops;
  LoopType type;
  // Frame 40 is one whole loop of 30 frames plus 10 more. Restart is then a third of the way up
  // again, at 1/3; Yoyo is a third of the way back down, at 1 - 1/3 = 2/3.
  float atFortyFrames;  // value 4/3 durations in, linear from 0 to 1
  // Yoyo ends at the start value after an even number of loops and on the target after an odd
  // number.
  float atEnd;          // value once every loop has run
  int framesToComplete;
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, RunsEveryLoopThenCompletesOnce) {
  const LoopCase& c = GetParam();
  TweenGauge(gauge, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
  game.RunFrames(40);
  EXPECT_NEAR(gauge.value, c.atFortyFrames, 1e-4f);
  // With the 40 frames already run, this stops one frame short of the end: for 60 frames it runs
  // 19 and reaches frame 59. The last frame then has to bring the one completion.
  game.RunFrames(c.framesToComplete - 41);
  EXPECT_EQ(trace.completions, 0);
  game.RunFrames(1);
  EXPECT_EQ(trace.completions, 1);
  EXPECT_NEAR(gauge.value, c.atEnd, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Loops, LoopTest,
    ::testing::Values(
        LoopCase{"RestartTwice", 2, LoopType::Restart, 1.0f / 3.0f, 1.0f, 60},
        LoopCase{"RestartThrice", 3, LoopType::Restart, 1.0f / 3.0f, 1.0f, 90},
        LoopCase{"YoyoTwiceEndsWhereItStarted", 2, LoopType::Yoyo, 2.0f / 3.0f, 0.0f, 60},
        LoopCase{"YoyoThriceEndsOnTheTarget", 3, LoopType::Yoyo, 2.0f / 3.0f, 1.0f, 90}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, AYoyoRunsBackOnItsSecondLoopAndForeverWhenAskedTo) {
  Tween tween = TweenGauge(gauge, 1.0f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
  game.RunFrames(40);
  EXPECT_NEAR(gauge.value, 20.0f / 30.0f, 1e-4f) << "on the way back";
  // 600 more frames are 20 further loops, so a tween that took -1 as some small count would have
  // completed by now.
  game.RunFrames(600);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(trace.completions, 0);
}

// The yaws are chosen so that the wrong way round shows at half time. From 350 to 10 the short
// turn is 20 degrees and passes 0, while the long one passes 180.
struct RotationCase {
  const char* name;
  float fromYaw;
  float toYaw;
  float midYaw;  // linear, at half time, read back in [0, 360)
};

class RotationTest : public TweenTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(RotationTest, TurnsTheShorterWay) {
  const RotationCase& c = GetParam();
  Transform& t = GameObject::Create("car").transform();
  t.eulerAngles({0.0f, c.fromYaw, 0.0f});
  Tweens::Rotate(t, {0.0f, c.toYaw, 0.0f}, 0.5f).SetEase(Ease::Linear);
  game.RunFrames(15);
  const float mid = t.eulerAngles().y;
  // Compares on a circle by shifting the expected match to 180, far from the wrap. A reading of
  // 359.995 against 0 gives 899.995, which is 179.995 modulo 360 and passes; a plain difference
  // would be almost 360.
  EXPECT_NEAR(std::fmod(mid + 180.0f - c.midYaw + 360.0f, 360.0f), 180.0f, 0.01f)
      << "halfway at " << mid;
  game.RunFrames(15);
  // Measures the angle between rotations, not their yaws, because a target of 360 is the same
  // rotation as 0.
  EXPECT_LT(Angle(t.rotation(), Euler(0.0f, c.toYaw, 0.0f)), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Turns, RotationTest,
                         ::testing::Values(RotationCase{"AcrossZero", 350.0f, 10.0f, 0.0f},
                                           RotationCase{"BackAcrossZero", 10.0f, 350.0f, 0.0f},
                                           RotationCase{"To360", 330.0f, 360.0f, 345.0f},
                                           RotationCase{"PlusThirtyToZero", 30.0f, 0.0f, 15.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct DeathCase {
  const char* name;
  float delay;
  int framesBeforeDestroy;
};

class TargetDeathTest : public TweenTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(TargetDeathTest, DiesWithItsTargetAndNeverCallsBack) {
  const DeathCase& c = GetParam();
  bool ownedCallRan = false;
  Tween tween = TweenGauge(gauge, 1.0f, 0.5f).SetDelay(c.delay);
  // Owned by the gauge too, and due when the tween would end, so it checks that a plain delayed
  // call also dies with its owner.
  Tweens::DelayedCall(gauge, c.delay + 0.5f, [&] { ownedCallRan = true; });
  game.RunFrames(c.framesBeforeDestroy);
  // Counts are taken before Destroy so that writes made afterwards can be told apart. From here on
  // the gauge itself is not read.
  const std::size_t writes = trace.writes.size();
  const int updates = trace.updates;
  Destroy(gauge.gameObject());
  // 120 frames are 2 seconds, longer than the longest case of 1 second delay plus 0.5, so anything
  // still alive would have finished and shown itself.
  game.RunFrames(120);
  EXPECT_FALSE(tween.IsActive());
  // The undelayed tween still steps in the frame that carries out the destroy, hence one more
  // write. The delayed one has not started and writes none.
  EXPECT_EQ(trace.writes.size(), writes + (c.delay > 0.0f ? 0u : 1u))
      << "only the step of the frame the destroy was asked in";
  EXPECT_LE(trace.updates, updates + 1);
  EXPECT_EQ(trace.completions, 0);
  EXPECT_FALSE(ownedCallRan);
  EXPECT_EQ(game.engine().Service<TweenService>().activeCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Moments, TargetDeathTest,
                         ::testing::Values(DeathCase{"MidFlight", 0.0f, 10},
                                           DeathCase{"WhileDelayed", 1.0f, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

struct KillCase {
  const char* name;
  bool byTarget;
  bool complete;
};

class KillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, StopsWhereItIsOrJumpsToTheEnd) {
  const KillCase& c = GetParam();
  Gauge& bystander = GameObject::Create("bystander").AddComponent<Gauge>();
  Tween tween = TweenGauge(gauge, 1.0f, 0.5f).SetEase(Ease::Linear);
  Tweens::To<float>(
      bystander, [&] { return bystander.value; }, [&](float v) { bystander.value = v; }, 1.0f,
      0.5f);
  game.RunFrames(15);
  if (c.byTarget) {
    // Kill by target returns how many tweens it ended. The bystander's tween is running too, so 1
    // shows that it was not counted.
    EXPECT_EQ(Tweens::Kill(gauge, c.complete), 1);
  } else {
    tween.Kill(c.complete);
  }
  EXPECT_FALSE(tween.IsActive());
  // Checked before another frame runs: Kill itself writes the end value and calls OnComplete when
  // asked to complete. Without that, the linear tween stays at 15/30 = 0.5.
  EXPECT_NEAR(gauge.value, c.complete ? 1.0f : 0.5f, 1e-4f);
  EXPECT_EQ(trace.completions, c.complete ? 1 : 0);
  game.RunFrames(30);
  EXPECT_NEAR(gauge.value, c.complete ? 1.0f : 0.5f, 1e-4f) << "nothing moves it afterwards";
  EXPECT_EQ(trace.completions, c.complete ? 1 : 0);
  EXPECT_EQ(bystander.value, 1.0f) << "another target's tween runs on";
  tween.Kill(true);
  EXPECT_EQ(trace.completions, c.complete ? 1 : 0) << "a dead handle does nothing";
}

INSTANTIATE_TEST_SUITE_P(Kills, KillTest,
                         ::testing::Values(KillCase{"HandleWithoutComplete", false, false},
                                           KillCase{"HandleWithComplete", false, true},
                                           KillCase{"TargetWithoutComplete", true, false},
                                           KillCase{"TargetWithComplete", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TweenTest, KillingADelayedTweenWithCompleteJumpsFromWhereTheTargetIsNow) {
  gauge.value = 3.0f;
  Tween tween = TweenGauge(gauge, 8.0f, 0.5f).SetDelay(1.0f);
  game.RunFrames(5);
  // Only 5 of the 60 delay frames have passed, so the tween has not started. Completing it must
  // still write the target 8 and run OnComplete at once, without a frame in between.
  tween.Kill(true);
  EXPECT_EQ(gauge.value, 8.0f);
  EXPECT_EQ(trace.completions, 1);
}

TEST_F(TweenTest, SnappingWritesWholeNumbersOnly) {
  TweenGauge(gauge, 10.0f, 1.0f).SetSnapping(true);
  game.RunFrames(60);
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(trace.writes.empty());
  for (float written : trace.writes) EXPECT_EQ(written, std::nearbyint(written));
  EXPECT_EQ(gauge.value, 10.0f);
}

TEST_F(TweenTest, CallbacksMayStartTweensAndKillOthersMidFrame) {
  Gauge& second = GameObject::Create("second").AddComponent<Gauge>();
  Tween doomed = TweenGauge(second, 5.0f, 1.0f);
  int chained = 0;
  // 0.1 seconds is 6 frames, so the callback runs inside the sixth step, while doomed is still in
  // flight.
  Tweens::DelayedCall(0.1f, [&] {
    doomed.Kill();
    // Enough new tweens to move the service's storage while it is stepping.
    for (int i = 0; i < 100; ++i) Tweens::DelayedCall(gauge, 0.0f, [&] { ++chained; });
  });
  // The calls made in frame 6 have no delay but are not run in that same step; all 100 run in
  // frame 7.
  game.RunFrames(6);
  EXPECT_EQ(chained, 0) << "tweens made during the step wait for the next frame";
  game.RunFrames(1);
  EXPECT_EQ(chained, 100);
  EXPECT_FALSE(doomed.IsActive());
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesFree) {
  Transform& t = GameObject::Create("hand").transform();
  t.position({1.0f, 2.0f, 3.0f});
  // Both tweens run on one transform over the same frames. If either wrote back a whole position
  // remembered from its start, it would undo the other's axis.
  Tweens::MoveX(t, 5.0f, 0.5f);
  Tweens::MoveY(t, -2.0f, 0.5f).SetEase(Ease::Linear);
  game.RunFrames(30);
  EXPECT_EQ(t.position(), Vector3(5.0f, -2.0f, 3.0f));
}

TEST_F(TweenTest, TransformTweensMoveWorldLocalAndScale) {
  Transform& parent = GameObject::Create("parent").transform();
  parent.position({10.0f, 0.0f, 0.0f});
  Transform& seat = GameObject::Create("seat").transform();
  seat.SetParent(&parent);
  Transform& child = GameObject::Create("child").transform();
  child.SetParent(&parent);
  // The parent stands at x = 10, which tells the two spaces apart: the same target leaves seat at
  // world x = 0 and the locally moved child at world x = 10.
  Tweens::Move(seat, {0.0f, 1.0f, 0.0f}, 0.5f);
  Tweens::LocalMove(child, {0.0f, 1.0f, 0.0f}, 0.5f);
  Tweens::Scale(child, {2.0f, 3.0f, 4.0f}, 0.5f);
  game.RunFrames(30);
  EXPECT_TRUE(ApproximatelyEqual(seat.position(), {0.0f, 1.0f, 0.0f}));
  EXPECT_TRUE(ApproximatelyEqual(child.position(), {10.0f, 1.0f, 0.0f}));
  EXPECT_EQ(child.localScale(), Vector3(2.0f, 3.0f, 4.0f));
}

}  // namespace
}  // namespace engine
