/*
 * Checks timers that call a method by its name after a delay or at a period. Reflect publishes
 * Tick under a string, Invoke and InvokeRepeating look that string up, and the engine's frames
 * make the calls fall due. Delays are counted in scaled time.
 */
#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Can still be read once a Ticker is destroyed. All tests share it, so a test must reset it before
// counting.
int ticksEverywhere = 0;

class Ticker : public Behaviour {
 public:
  int ticks = 0;
  void Tick() {
    ++ticks;
    ++ticksEverywhere;
  }
  // The string is what the timer calls match; a name not published here is reported as an error.
  static void Reflect(TypeBuilder<Ticker>& type) { type.Method("Tick", &Ticker::Tick); }
};
const ComponentRegistration<Ticker> registration{"TimerTestTicker"};

class TimerTest : public ::testing::Test {
 protected:
  testing::TestEngine game;
  Ticker& ticker = GameObject::Create("ticker").AddComponent<Ticker>();
};

TEST_F(TimerTest, InvokeCallsOnceAfterTheDelay) {
  ticker.Invoke("Tick", 0.5f);
  EXPECT_TRUE(ticker.IsInvoking("Tick"));
  // 29 frames are about 0.483 s; the thirtieth reaches 0.5 s.
  game.RunFrames(29);
  EXPECT_EQ(ticker.ticks, 0);
  game.RunFrames(1);
  EXPECT_EQ(ticker.ticks, 1);
  EXPECT_FALSE(ticker.IsInvoking("Tick"));
}

// A pause (the ads and the slow-motion feedbacks set the time scale to 0) holds a repeating
// timer, and resuming picks it up at its period: the gunmen fire through such timers.
TEST_F(TimerTest, InvokeRepeatingKeepsItsPeriodOnScaledTimeThroughAPauseUntilCancelled) {
  ticker.InvokeRepeating("Tick", 0.0f, 0.25f);
  // 59 frames are about 0.983 s, just before the fifth call at 1 s.
  game.RunFrames(59);
  EXPECT_EQ(ticker.ticks, 4);  // at the first frame, then 0.25, 0.5 and 0.75 s
  Time::timeScale(0.0f);
  game.RunFor(1.0);
  EXPECT_EQ(ticker.ticks, 4);
  EXPECT_TRUE(ticker.IsInvoking("Tick")) << "a pause does not end the timer";
  Time::timeScale(1.0f);
  // Scaled time now reaches about 1.983 s, so four more calls fall due and the one at 2 s does
  // not.
  game.RunFor(1.0);
  EXPECT_EQ(ticker.ticks, 8) << "after the pause: 1, 1.25, 1.5 and 1.75 s of scaled time";
  ticker.CancelInvoke("Tick");
  game.RunFor(1.0);
  EXPECT_EQ(ticker.ticks, 8);
}

TEST_F(TimerTest, TimersEndWithTheirBehaviour) {
  ticksEverywhere = 0;
  ticker.InvokeRepeating("Tick", 0.1f, 0.1f);
  // The object goes before the first call at 0.1 s, so the shared counter must stay at zero.
  Destroy(ticker.gameObject());
  game.RunFor(1.0);
  EXPECT_EQ(ticksEverywhere, 0);
}

TEST_F(TimerTest, UnknownMethodIsReportedAndScheduledNothing) {
  testing::LogCapture log;
  ticker.Invoke("Tock", 0.1f);
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"INVOKE ERROR -> TimerTestTicker HAS NO METHOD Tock"});
  EXPECT_FALSE(ticker.IsInvoking("Tock"));
}

}  // namespace
}  // namespace engine
