/*
 * Checks the enemy icon's two animations, its arrival and its lighting, on the game's own
 * template. Both pop the scale, and time is sampled at the peak and after the end. Unlike the
 * panel fades, the arrival follows the game's time scale.
 */
#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "game/ui/UIenemyPart.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

constexpr engine::Color kLit{1.0f, 75.0f / 255.0f, 58.0f / 255.0f, 1.0f};

// On the game's own icon template, which pops to 1.35 and back in 0.2 s.
class UIenemyPartTest : public ::testing::Test {
 protected:
  // Runs after `game` is constructed, as instantiating needs the engine. EXPECT is used because
  // ASSERT cannot return from a constructor.
  UIenemyPartTest() {
    icon = engine::Instantiate(ui_test::ContentTemplate("templates/hud_enemy_icon.json"));
    EXPECT_NE(icon, nullptr);
  }
  engine::Image& Image() const { return *icon->GetComponent<engine::Image>(); }
  float Scale() const { return icon->transform().localScale().x; }

  engine::testing::TestEngine game;
  engine::GameObject* icon = nullptr;
};

TEST_F(UIenemyPartTest, ArrivesWithAFadeAndAPop) {
  EXPECT_FLOAT_EQ(Image().color().a, 0.0f);
  icon->GetComponent<UIenemyPart>()->Init();
  // Half of the 0.2 s pop, so the scale is at its peak; the fade must be complete by then too.
  game.RunFor(0.1);
  EXPECT_FLOAT_EQ(Image().color().a, 1.0f);
  EXPECT_FLOAT_EQ(Scale(), 1.35f);
  game.RunFor(0.15);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIenemyPartTest, ArrivalIsHeldWhileTheGameIsFrozen) {
  engine::Time::timeScale(0.0f);
  icon->GetComponent<UIenemyPart>()->Init();
  game.RunFor(0.3);
  EXPECT_FLOAT_EQ(Image().color().a, 0.0f);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
}

TEST_F(UIenemyPartTest, LightingTurnsItTheKillColourWithAnotherPop) {
  UIenemyPart& part = *icon->GetComponent<UIenemyPart>();
  part.Init();
  // Lets the arrival finish first, so the peak measured below can only come from EnableIcon.
  game.RunFor(0.3);
  part.EnableIcon();
  // Checked before any time runs: the colour is set at once, not faded in, and the later check
  // shows that the pop leaves it alone.
  EXPECT_EQ(Image().color(), kLit);
  game.RunFor(0.1);
  EXPECT_FLOAT_EQ(Scale(), 1.35f);
  game.RunFor(0.15);
  EXPECT_FLOAT_EQ(Scale(), 1.0f);
  EXPECT_EQ(Image().color(), kLit);
}

}  // namespace
}  // namespace game
