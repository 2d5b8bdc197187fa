/*
 * Checks that an Event feedback makes its authored call when its delay is over, and that a call
 * whose target is gone is passed over without an error.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/feedback/AuthoredObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using authored::Build;
using authored::Get;
using authored::Named;

constexpr const char* kCalls = R"({ "objects": [
  { "id": "player", "components": [{ "type": "FeedbackPlayer", "fields": { "feedbacks": [
    { "kind": "Event", "delay": 0.1, "event": [{ "target": "boom", "call": "Play" }] }
  ] } }] },
  { "id": "boom", "components": [{ "type": "ParticleSystem" }] }
] })";

TEST(EventFeedbackTest, RunsItsCallsAtItsMomentAndSkipsADestroyedTarget) {
  testing::TestEngine game;
  testing::LogCapture log;
  ASSERT_NE(Build(kCalls), nullptr);
  Get<FeedbackPlayer>("player").PlayFeedbacks();
  // Five frames are about 0.083 s; two more make about 0.117 s, past the delay.
  game.RunFrames(5);
  EXPECT_FALSE(Get<ParticleSystem>("boom").isPlaying()) << "the call waits for 0.1 s";
  game.RunFrames(2);
  EXPECT_TRUE(Get<ParticleSystem>("boom").isPlaying());

  Destroy(Named("boom"));
  // Lets the destruction take effect before the player is started again.
  game.Frame();
  Get<FeedbackPlayer>("player").PlayFeedbacks();
  // Ten frames, about 0.167 s, carry the second run past its delay.
  game.RunFrames(10);
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine
