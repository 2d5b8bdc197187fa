/*
 * Checks a canvas group's blink by running the engine for set times and reading the group's alpha.
 * Make() authors the blink switch as on, for a repeating blink, or off, for tests that call
 * Animate() for a single one. The blink takes 1 s, transparent at its middle and opaque at its
 * end, so the checks sit at or just past those moments.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/presentation/FadeAnimation.h"
#include "tests/engine/content/FakeReadContext.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// A canvas group blinking half a second out and half a second in.
class FadeAnimationTest : public ::testing::Test {
 protected:
  // Returns void so that ASSERT_NE can leave it before a null panel is used.
  void Make(bool blinking) {
    const nlohmann::json document = {
        {"objects",
         {{{"id", "panel"},
           {"components",
            {{{"type", "CanvasGroup"}},
             {{"type", "FadeAnimation"},
              {"fields", {{"_animate", blinking}, {"_animationDuration", 0.5}}}}}}}}}};
    engine::GameObject* panel =
        engine::Instantiate(std::make_shared<const engine::Template>("panel", document));
    ASSERT_NE(panel, nullptr);
    group = panel->GetComponent<engine::CanvasGroup>();
    animation = panel->GetComponent<FadeAnimation>();
  }
  // The blink switch is authored only; the scene editor is the one writer it has.
  void SetBlinking(bool blinking) {
    // Writes the field through the type's reflected reader, the way authored JSON gets in, because
    // the component offers no setter. ReadFields takes the component as its base type, hence the
    // cast.
    engine::content_test::FakeReadContext context;
    engine::TypeOf<FadeAnimation>()->ReadFields(static_cast<engine::Component*>(animation),
                                                {{"_animate", blinking}}, context);
  }

  engine::testing::TestEngine game;
  engine::CanvasGroup* group = nullptr;
  FadeAnimation* animation = nullptr;
};

TEST_F(FadeAnimationTest, AuthoredBlinkRepeats) {
  Make(true);
  game.Frame();  // the first blink starts
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  // This is 0.3 s into the second fade out, far enough for the alpha to have dropped clearly below
  // 1.
  game.RunFor(0.3);
  EXPECT_LT(group->alpha(), 0.9f) << "the next blink";
}

// The switch goes off at 0.25 s, during the fade out, and the blink still runs to its end at about
// 1 s. The last check comes at 1.55 s, when a second blink would be near its transparent middle.
TEST_F(FadeAnimationTest, ClearingTheSwitchMidBlinkEndsOpaqueWithNoOtherBlink) {
  Make(true);
  game.RunFor(0.25);
  SetBlinking(false);
  game.RunFor(0.8);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(FadeAnimationTest, SingleBlinkRunsOnGameTime) {
  Make(false);
  // Time is stopped before Animate() is called, so the second that passes uses up none of the
  // blink.
  engine::Time::timeScale(0.0f);
  animation->Animate();
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "frozen before it began";
  engine::Time::timeScale(1.0f);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  game.RunFor(0.55);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f) << "one blink only";
}

}  // namespace
}  // namespace game
