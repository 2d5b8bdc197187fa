/*
 * Checks the pulse of the outline's fill between a rest and a peak value by running the engine and
 * reading fillAmount. Animate(true) repeats the pulse and runs on real time, while PlayOnce()
 * gives a single pulse on game time; freezing the game tells them apart. Clearing the flag does
 * not cut a pulse short, so animationIsStopped turns true only once the fill is back at rest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/OutlineMarker.h"
#include "game/presentation/OutlineAnimation.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

constexpr float kRest = 0.2f;
constexpr float kPeak = 0.9f;

// The outline effect with its animator (half a second per leg) and one outlined obstacle.
class OutlineAnimationTest : public ::testing::Test {
 protected:
  OutlineAnimationTest() {
    // The effect is authored with a fill of 1.0, unlike kRest, so reading kRest afterwards shows
    // that the animator set it.
    const nlohmann::json document = {
        {"objects",
         {{{"id", "outline"},
           {"components",
            {{{"type", "OutlineEffect"}, {"fields", {{"fillAmount", 1.0}}}},
             {{"type", "OutlineAnimation"},
              {"fields", {{"interval", {kRest, kPeak}}, {"animationSpeed", 0.5}}}}}}},
          {{"id", "obstacle"}, {"components", {{{"type", "OutlineMarker"}}}}}}}};
    engine::GameObject* root =
        engine::Instantiate(std::make_shared<const engine::Template>("outline", document));
    EXPECT_NE(root, nullptr);
    effect = root->GetComponent<engine::OutlineEffect>();
    animation = root->GetComponent<OutlineAnimation>();
  }
  float Fill() const { return effect->fillAmount(); }

  engine::testing::TestEngine game;
  engine::OutlineEffect* effect = nullptr;
  OutlineAnimation* animation = nullptr;
};

TEST_F(OutlineAnimationTest, RestsAtTheLowFillWithoutAnyPulse) {
  // Read before any frame has run: the rest fill is in place as soon as the template is built.
  EXPECT_FLOAT_EQ(Fill(), kRest);
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(Fill(), kRest);
  EXPECT_EQ(&Singleton<OutlineAnimation>::Instance(), animation);
}

TEST_F(OutlineAnimationTest, RepeatingPulseRunsThroughAFrozenGame) {
  engine::Time::timeScale(0.0f);
  animation->Animate(true);
  game.RunFor(0.3);
  EXPECT_GT(Fill(), kRest);
  EXPECT_FALSE(animation->animationIsStopped);
  game.RunFor(1.0);
  // At 1.3 s the second pulse has been rising for 0.3 of its 0.5 s, so the fill must lie well
  // above rest.
  EXPECT_GT(Fill(), kRest + 0.1f) << "well into the second pulse";
  EXPECT_FALSE(animation->animationIsStopped);
}

// The frozen 0.3 s do not count. After time resumes, the peak comes at 0.5 s, and the fill is back
// at rest by 1.05 s.
TEST_F(OutlineAnimationTest, SinglePulseIsHeldByAFrozenGameAndRunsOnGameTime) {
  engine::Time::timeScale(0.0f);
  animation->PlayOnce();
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(Fill(), kRest);
  engine::Time::timeScale(1.0f);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(Fill(), kPeak);
  game.RunFor(0.55);
  EXPECT_FLOAT_EQ(Fill(), kRest);
  EXPECT_FALSE(animation->Animate()) << "a single pulse leaves the repeat flag alone";
  EXPECT_TRUE(animation->animationIsStopped);
}

TEST_F(OutlineAnimationTest, ClearedFlagLetsThePulseFinishAtRestAndStartsNoOther) {
  animation->Animate(true);
  game.RunFor(0.25);
  animation->Animate(false);
  float highest = Fill();
  // Reading the fill after each frame catches the peak wherever it falls; a single read after a
  // longer run could miss it.
  for (int frame = 0; frame < 30; ++frame) {
    game.Frame();
    highest = std::max(highest, Fill());
  }
  EXPECT_FLOAT_EQ(highest, kPeak) << "the pulse under way still reaches its peak";
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(Fill(), kRest);
  EXPECT_TRUE(animation->animationIsStopped);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(Fill(), kRest);
}

// Hiding empties the list of outlined objects but leaves the animation alone, so the fill goes on
// rising from 0.1 to 0.3 s.
TEST_F(OutlineAnimationTest, HiddenOutlinesKeepPulsingAndShowingStartsNoPulse) {
  animation->Animate(true);
  game.RunFor(0.1);
  animation->ChangeOutlineState(false);
  EXPECT_TRUE(effect->OutlinedObjects().empty());
  const float hiddenAt = Fill();
  game.RunFor(0.2);
  EXPECT_GT(Fill(), hiddenAt) << "the pulse goes on invisibly";

  animation->Animate(false);
  // Long enough for the pulse that began at 0 s to end at 1 s. A fill above rest after the
  // outlines return could then only come from a new pulse.
  game.RunFor(1.0);
  animation->ChangeOutlineState(true);
  EXPECT_EQ(effect->OutlinedObjects().size(), 1u);
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(Fill(), kRest);
}

}  // namespace
}  // namespace game
