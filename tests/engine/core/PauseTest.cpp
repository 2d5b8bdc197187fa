#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EngineService.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/TransformTweens.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Everything of a game that runs on time, at once: frames, fixed steps, a timer, a scaled and
// a real-time wait, and a tween that ignores the time scale.
class Clockwork : public Behaviour {
 public:
  int updates = 0;
  int fixedSteps = 0;
  std::vector<std::string> done;

  void Update() override { ++updates; }
  void FixedUpdate() override { ++fixedSteps; }
  void Ring() { done.push_back("timer"); }
  Routine Scaled() {
    co_await WaitForSeconds(1.0);
    done.push_back("scaled wait");
  }
  Routine Real() {
    co_await WaitForSecondsRealtime(1.0);
    done.push_back("real-time wait");
  }
  void Wind() {
    Invoke("Ring", 1.0f);
    StartCoroutine(Scaled());
    StartCoroutine(Real());
    Tweens::MoveX(transform(), 10.0f, 2.0f).SetUpdate(true);
  }

  static void Reflect(TypeBuilder<Clockwork>& type) { type.Method("Ring", &Clockwork::Ring); }
};
const ComponentRegistration<Clockwork> registration{"PauseTestClockwork"};

// Hears the phases a paused application still runs.
class PhaseEar final : public EngineService {
 public:
  PhaseEar()
      : EngineService({FramePhase::Input, FramePhase::WhilePaused, FramePhase::Render},
                      ServiceOrder::Unlisted) {}
  void OnPhase(FramePhase phase) override { heard.push_back(phase); }
  std::vector<FramePhase> heard;
};

struct Stop {
  const char* name;
  void (*start)(Engine&);
  void (*end)(Engine&);
  bool framesRun;  // the game's own frames go on (and are counted) while stopped
};

const Stop kStops[] = {
    {"ApplicationPause", [](Engine& e) { e.SetApplicationPaused(true); },
     [](Engine& e) { e.SetApplicationPaused(false); }, false},
    {"HeldTime", [](Engine& e) { e.HoldTime(true); }, [](Engine& e) { e.HoldTime(false); }, true},
};

class PauseTest : public ::testing::TestWithParam<Stop> {
 protected:
  PauseTest() {
    game.Frame();  // starts the clockwork
    clockwork.Wind();
    game.RunFrames(30);  // half of every wait has gone
  }

  testing::TestEngine game;
  Clockwork& clockwork = GameObject::Create("clockwork").AddComponent<Clockwork>();
};

// Whatever stops the game, nothing that runs on time moves: and when it goes on, each wait
// has exactly the time left it had, as if the stop had not happened.
TEST_P(PauseTest, NothingOnTimeMovesAndEachWaitGoesOnWithTheTimeItHadLeft) {
  const Stop& stop = GetParam();
  const float time = Time::time(), unscaledTime = Time::unscaledTime();
  const int frame = Time::frameCount(), updates = clockwork.updates;
  const int fixedSteps = clockwork.fixedSteps;
  const float x = clockwork.transform().position().x;
  stop.start(game.engine());
  game.RunFrames(300);
  EXPECT_EQ(Time::time(), time);
  EXPECT_EQ(Time::unscaledTime(), unscaledTime);
  EXPECT_EQ(clockwork.fixedSteps, fixedSteps);
  EXPECT_EQ(clockwork.transform().position().x, x) << "the tween on real time stands still";
  EXPECT_EQ(clockwork.done, std::vector<std::string>{});
  EXPECT_EQ(Time::frameCount(), stop.framesRun ? frame + 300 : frame);
  EXPECT_EQ(clockwork.updates, stop.framesRun ? updates + 300 : updates);

  stop.end(game.engine());
  game.RunFrames(29);
  EXPECT_EQ(clockwork.done, std::vector<std::string>{});
  game.RunFrames(1);
  EXPECT_EQ(clockwork.done, (std::vector<std::string>{"scaled wait", "real-time wait", "timer"}))
      << "all three were due a second after they were wound, not counting the stop";
  EXPECT_GT(clockwork.transform().position().x, x);
}

INSTANTIATE_TEST_SUITE_P(Stops, PauseTest, ::testing::ValuesIn(kStops),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ApplicationPauseTest, APausedFrameOnlyListensAndDraws) {
  testing::TestEngine game;
  PhaseEar& ear = game.engine().Service<PhaseEar>();
  game.engine().SetApplicationPaused(true);
  game.Frame();
  EXPECT_EQ(ear.heard, (std::vector<FramePhase>{FramePhase::WhilePaused, FramePhase::Render}));
  game.engine().SetApplicationPaused(false);
  ear.heard.clear();
  game.Frame();
  EXPECT_EQ(ear.heard, (std::vector<FramePhase>{FramePhase::Input, FramePhase::Render}));
}

// A test or tool that runs frames for a while ends on time even when the game is paused.
TEST(ApplicationPauseTest, RunningForAWhileEndsWhilePaused) {
  testing::TestEngine game;
  game.engine().SetApplicationPaused(true);
  game.RunFor(0.5);
  EXPECT_EQ(Time::frameCount(), 0);
  EXPECT_NEAR(game.clock().Tick(), 0.5 + 1.0 / 60.0, 1e-6) << "the clock went on";
}

}  // namespace
}  // namespace engine
