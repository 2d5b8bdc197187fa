/*
 * Checks a colour pulse by running the engine for set times and comparing the image's colour with
 * the two end colours. The animation works through scheduler routines, so the tests also count the
 * running ones to see when a cycle has truly ended. Colour legs follow game time while the pauses
 * between them follow real time, and the frozen-game test relies on that difference.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "game/presentation/ColorAnimation.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

constexpr engine::Color kStart = engine::Colors::white;
constexpr engine::Color kEnd{1.0f, 0.0f, 0.0f, 1.0f};

// A white image pulsing to red, half a second per leg and per pause.
class ColorAnimationTest : public ::testing::Test {
 protected:
  ColorAnimationTest() {
    const nlohmann::json document = {
        {"objects",
         {{{"id", "cell"},
           {"components",
            {{{"type", "Image"}},
             {{"type", "ColorAnimation"},
              {"fields",
               {{"AnimationSpeed", 0.5},
                {"startColor", {kStart.r, kStart.g, kStart.b, kStart.a}},
                {"endColor", {kEnd.r, kEnd.g, kEnd.b, kEnd.a}}}}}}}}}}};
    engine::GameObject* cell =
        engine::Instantiate(std::make_shared<const engine::Template>("cell", document));
    EXPECT_NE(cell, nullptr);
    image = cell->GetComponent<engine::Image>();
    animation = cell->GetComponent<ColorAnimation>();
  }
  // Counts the routines of the whole engine, so the expected numbers hold only while nothing but
  // the animation starts any in this scene.
  std::size_t RunningLoops() { return game.engine().routines().running(); }

  engine::testing::TestEngine game;
  engine::Image* image = nullptr;
  ColorAnimation* animation = nullptr;
};

// Green tells the colours apart, going from 1 in white to 0 in red, while the red channel is 1 in
// both. The checks fall at 0.25, 0.5, 1.0 and 1.5 s.
TEST_F(ColorAnimationTest, LoopAlternatesBetweenTheTwoColoursInTweensOfOneLeg) {
  animation->Animate(true);
  game.RunFor(0.25);
  EXPECT_GT(image->color().g, kEnd.g + 0.2f) << "half way, not there at once";
  EXPECT_LT(image->color().g, kStart.g - 0.2f);
  game.RunFor(0.25);
  EXPECT_EQ(image->color(), kEnd);
  game.RunFor(0.5);
  EXPECT_EQ(image->color(), kStart);
  game.RunFor(0.5);
  EXPECT_EQ(image->color(), kEnd) << "the next cycle";
}

// The loops start at 0 and 0.25 s, and the flag is cleared at 0.75 s. Their cycles of 1 s end at
// 1.0 and 1.25 s, so the count is 1 at 1.05 s and 0 at 1.35 s.
TEST_F(ColorAnimationTest, TwoLoopsRunSideBySideAndBothEndAtTheStartColour) {
  animation->Animate(true);
  game.RunFor(0.25);
  animation->Animate(true);
  EXPECT_EQ(RunningLoops(), 2u);
  game.RunFor(0.5);
  animation->Animate(false);
  EXPECT_EQ(RunningLoops(), 2u) << "clearing the flag stops nothing at once";
  game.RunFor(0.3);
  EXPECT_EQ(RunningLoops(), 1u) << "the first loop ended after its cycle";
  game.RunFor(0.3);
  EXPECT_EQ(RunningLoops(), 0u);
  EXPECT_EQ(image->color(), kStart);
}

// Two pauses of 0.5 s make up the cycle's length. At 0.6 s the routine is in the second, and by
// 1.1 s it has ended without the colour having moved.
TEST_F(ColorAnimationTest, FrozenGameHoldsTheColourWhileThePausesRunOut) {
  engine::Time::timeScale(0.0f);
  animation->PlayOnce();
  game.RunFor(0.6);
  EXPECT_EQ(image->color(), kStart);
  EXPECT_EQ(RunningLoops(), 1u) << "in the second pause";
  game.RunFor(0.5);
  EXPECT_EQ(RunningLoops(), 0u) << "the real-time pauses are over";
  EXPECT_EQ(image->color(), kStart);
}

TEST_F(ColorAnimationTest, PlayOnceIsOneCycleWithTheFlagDown) {
  animation->animate = false;
  animation->PlayOnce();
  game.RunFor(0.5);
  EXPECT_EQ(image->color(), kEnd);
  game.RunFor(0.5);
  EXPECT_EQ(image->color(), kStart);
  // The colour is back at 1.0 s, and the extra time lets the routine itself finish.
  game.RunFor(0.1);
  EXPECT_EQ(RunningLoops(), 0u);
}

}  // namespace
}  // namespace game
