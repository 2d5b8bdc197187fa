/*
 * Steps a test engine frame by frame and checks when coroutines started on a behaviour resume and
 * what ends them. Waiter's routines append numbers to marks, so one vector shows which waits have
 * finished and in what order. Where the owner itself goes away, the scheduler's running count is
 * read instead.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

class Waiter : public Behaviour {
 public:
  std::vector<int> marks;

  Routine Scaled(double seconds) {
    marks.push_back(0);
    co_await WaitForSeconds(seconds);
    marks.push_back(1);
  }
  Routine Real(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    marks.push_back(2);
  }
  Routine EveryFrame(int frames) {
    for (int i = 0; i < frames; ++i) {
      marks.push_back(Time::frameCount());
      co_await NextFrame();
    }
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the engine exists before the waiter's object is
  // created in it.
  testing::TestEngine game;
  Waiter& waiter = GameObject::Create("waiter").AddComponent<Waiter>();
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceAndResumesAfterScaledTime) {
  waiter.StartCoroutine(waiter.Scaled(0.1));
  EXPECT_EQ(waiter.marks, std::vector<int>{0});
  // Five frames make 5/60 s, about 0.083 s, still short of the wait.
  game.RunFrames(5);
  EXPECT_EQ(waiter.marks, std::vector<int>{0});
  game.RunFrames(1);  // the sixth 1/60 s frame reaches 0.1 s
  EXPECT_EQ(waiter.marks, (std::vector<int>{0, 1}));
}

TEST_F(RoutineTest, ScaledWaitIsHeldByTimeScaleZeroButRealWaitIsNot) {
  Time::timeScale(0.0f);
  waiter.StartCoroutine(waiter.Scaled(0.1));
  waiter.StartCoroutine(waiter.Real(0.1));
  game.RunFor(1.0);
  // The 0 is pushed on starting and the 2 after 0.1 s of real time; the 1 is missing because
  // scaled time stands still.
  EXPECT_EQ(waiter.marks, (std::vector<int>{0, 2}));
  Time::timeScale(1.0f);
  game.RunFor(0.12);
  EXPECT_EQ(waiter.marks, (std::vector<int>{0, 2, 1}));
}

TEST_F(RoutineTest, ZeroWaitAndNextFrameResumeOnTheFollowingFrame) {
  // This frame brings the count to 1, which the routine records as soon as it starts; the next two
  // frames add 2 and 3, and the third lets the loop end.
  game.Frame();
  waiter.StartCoroutine(waiter.EveryFrame(3));
  game.RunFrames(3);
  EXPECT_EQ(waiter.marks, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, EndsWithItsOwnerDestroyedOrDeactivated) {
  waiter.StartCoroutine(waiter.Scaled(0.1));
  waiter.gameObject().SetActive(false);
  // Reactivating does not revive the routine, so mark 1 stays absent even after 0.5 s.
  waiter.gameObject().SetActive(true);
  game.RunFor(0.5);
  EXPECT_EQ(waiter.marks, std::vector<int>{0}) << "deactivation ends the routine";

  waiter.StartCoroutine(waiter.Scaled(0.1));
  Destroy(waiter.gameObject());
  game.RunFor(0.5);
  EXPECT_EQ(game.engine().routines().running(), 0u);
}

TEST_F(RoutineTest, DisablingOnlyTheBehaviourKeepsItsRoutines) {
  waiter.StartCoroutine(waiter.Scaled(0.1));
  waiter.enabled(false);
  game.RunFor(0.2);
  EXPECT_EQ(waiter.marks, (std::vector<int>{0, 1}));
}

TEST_F(RoutineTest, StopCoroutineEndsJustThatRoutine) {
  const RoutineId first = waiter.StartCoroutine(waiter.Scaled(0.1));
  waiter.StartCoroutine(waiter.Real(0.1));
  waiter.StopCoroutine(first);
  game.RunFor(0.2);
  EXPECT_EQ(waiter.marks, (std::vector<int>{0, 2}));
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  class SelfStopper : public Behaviour {
   public:
    int after = 0;
    Routine Run() {
      co_await NextFrame();
      gameObject().SetActive(false);
      ++after;  // the frame is still alive until the routine suspends or returns
      co_await NextFrame();
      ++after;
    }
  };
  SelfStopper& stopper = GameObject::Create("stopper").AddComponent<SelfStopper>();
  stopper.StartCoroutine(stopper.Run());
  // Frame one resumes the routine, which deactivates its object and raises after to 1. The second
  // wait is never resumed, so the last increment is not reached.
  game.RunFrames(3);
  EXPECT_EQ(stopper.after, 1);
  EXPECT_EQ(game.engine().routines().running(), 0u);
}

}  // namespace
}  // namespace engine
