/*
 * Checks a scale pulse by running the engine for set times and reading the object's local scale.
 * Each test builds its animation with Make(), starts a loop with Animate(true) or a single cycle
 * with PlayOnce(), and looks at the moments when a leg ends. Clearing the flag lets the current
 * cycle finish, and no other follows. The loop runs on real time and the single pulse on game
 * time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector.h"
#include "game/presentation/ScaleAnimation.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::Vector3;

constexpr Vector3 kRest{1.0f, 1.0f, 1.0f};
constexpr Vector3 kEnd{2.0f, 2.0f, 2.0f};

// Half a second per leg: out by 0.5 s, back by 1.0 s after a pulse starts.
class ScaleAnimationTest : public ::testing::Test {
 protected:
  ScaleAnimation& Make(nlohmann::json fields = nlohmann::json::object()) {
    // These two fields are written over whatever the caller passed, so the leg length and end
    // scale hold for every test.
    fields["AnimationSpeed"] = 0.5;
    fields["endValue"] = {kEnd.x, kEnd.y, kEnd.z};
    const nlohmann::json document = {
        {"objects",
         {{{"id", "cell"}, {"components", {{{"type", "ScaleAnimation"}, {"fields", fields}}}}}}}};
    engine::GameObject* cell =
        engine::Instantiate(std::make_shared<const engine::Template>("cell", document));
    EXPECT_NE(cell, nullptr);
    return *cell->GetComponent<ScaleAnimation>();
  }
  static Vector3 ScaleOf(const ScaleAnimation& animation) {
    return animation.transform().localScale();
  }

  engine::testing::TestEngine game;
};

// The flag goes down at 1.75 s, halfway back in the second cycle, which ends at 2 s. At 2.75 s a
// third cycle would be halfway back and larger than rest.
TEST_F(ScaleAnimationTest, LoopBeatsUntilStoppedAndThenEndsItsCycleAtRest) {
  ScaleAnimation& animation = Make();
  animation.Animate(true);
  game.RunFor(1.5);
  EXPECT_EQ(ScaleOf(animation), kEnd) << "second cycle, out again";

  game.RunFor(0.25);  // halfway back
  animation.Animate(false);
  EXPECT_FALSE(animation.Animate());
  game.RunFor(0.25);
  EXPECT_EQ(ScaleOf(animation), kRest);
  game.RunFor(0.75);
  EXPECT_EQ(ScaleOf(animation), kRest) << "no cycle starts after the flag went down";
}

// The flag goes down at 0.25 s, on the way out. The scale still reaches its end at 0.5 s and rest
// at 1 s, and it has not moved again at 1.25 s.
TEST_F(ScaleAnimationTest, StoppingDuringTheOutwardLegStillReachesTheEndFirst) {
  ScaleAnimation& animation = Make();
  animation.Animate(true);
  game.RunFor(0.25);
  animation.Animate(false);
  const Vector3 midway = ScaleOf(animation);
  EXPECT_GT(midway.x, kRest.x);
  EXPECT_LT(midway.x, kEnd.x);
  game.RunFor(0.25);
  EXPECT_EQ(ScaleOf(animation), kEnd);
  game.RunFor(0.5);
  EXPECT_EQ(ScaleOf(animation), kRest);
  game.RunFor(0.25);
  EXPECT_EQ(ScaleOf(animation), kRest);
}

TEST_F(ScaleAnimationTest, PlayOnceRunsOneCycleWhateverTheFlag) {
  ScaleAnimation& animation = Make({{"animate", false}});
  animation.PlayOnce();
  game.RunFor(0.5);
  EXPECT_EQ(ScaleOf(animation), kEnd);
  game.RunFor(0.5);
  EXPECT_EQ(ScaleOf(animation), kRest);
  // A repeat would be halfway out by now, so rest shows that the cycle ran only once.
  game.RunFor(0.25);
  EXPECT_EQ(ScaleOf(animation), kRest);
  EXPECT_FALSE(animation.Animate());
}

// Both pulses start in the same stopped engine, so only the clock each one follows can explain the
// difference after 0.5 s.
TEST_F(ScaleAnimationTest, FrozenGameKeepsTheLoopBeatingButHoldsASinglePulse) {
  ScaleAnimation& looping = Make();
  ScaleAnimation& once = Make();
  engine::Time::timeScale(0.0f);
  looping.Animate(true);
  once.PlayOnce();
  game.RunFor(0.5);
  EXPECT_EQ(ScaleOf(looping), kEnd);
  EXPECT_EQ(ScaleOf(once), kRest);
}

// With useOriginalValues off, initialScale becomes the scale to return to, in place of the
// object's own. Both this value and the raised flag are read before any frame, so they are set
// while the template is being built.
TEST_F(ScaleAnimationTest, AuthoredRestScaleAndStartOnItsOwn) {
  const Vector3 authoredRest{0.5f, 0.5f, 0.5f};
  ScaleAnimation& animation =
      Make({{"animateOnStart", true},
            {"useOriginalValues", false},
            {"initialScale", {authoredRest.x, authoredRest.y, authoredRest.z}}});
  EXPECT_EQ(animation.origiginalValue, authoredRest);
  EXPECT_TRUE(animation.Animate());
  game.RunFor(0.5);
  EXPECT_EQ(ScaleOf(animation), kEnd);
  game.RunFor(0.5);
  EXPECT_EQ(ScaleOf(animation), authoredRest);
}

}  // namespace
}  // namespace game
