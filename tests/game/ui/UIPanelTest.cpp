/*
 * Checks how UIPanel fades a CanvasGroup when switched open or closed. Every test first calls
 * Make, which authors the panel and a spare group, both at alpha 0, then switches the panel, runs
 * time and reads the alphas.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/UIPanel.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using namespace ui_test;

// A closed panel that fades in 0.4 s, with a second group it may be authored to fade instead.
class UIPanelTest : public ::testing::Test {
 protected:
  // Passing {} gives a null JSON value, which becomes an object on the first keyed assignment.
  void Make(nlohmann::json panelFields) {
    panelFields["timeToSwitch"] = 0.4;
    Author({ObjectWith("panel", {Component("CanvasGroup", {{"alpha", 0}}),
                                 Component("UIPanel", std::move(panelFields))}),
            Object("other", "CanvasGroup", {{"alpha", 0}})});
    panel = &Get<UIPanel>("panel");
  }
  static float Alpha(const char* group) { return Get<engine::CanvasGroup>(group).alpha(); }

  engine::testing::TestEngine game;
  UIPanel* panel = nullptr;
};

TEST_F(UIPanelTest, FadesInAndOutOnRealTimeWhileTheGameIsFrozen) {
  Make({});
  engine::Time::timeScale(0.0f);
  panel->SwitchPanel(true);
  game.RunFor(0.2);
  // Halfway through the 0.4 s only a value strictly in between is required, so the shape of the
  // fade is left open.
  EXPECT_GT(Alpha("panel"), 0.0f);
  EXPECT_LT(Alpha("panel"), 1.0f);
  game.RunFor(0.2);
  EXPECT_FLOAT_EQ(Alpha("panel"), 1.0f);
  panel->SwitchPanel(false);
  game.RunFor(0.4);
  EXPECT_FLOAT_EQ(Alpha("panel"), 0.0f);
  EXPECT_FLOAT_EQ(Alpha("other"), 0.0f);
}

TEST_F(UIPanelTest, AskingForTheStateItIsInStartsNoFade) {
  Make({});
  panel->SwitchPanel(false);
  game.RunFor(0.1);
  // A hand-set alpha acts as a tell-tale: a running fade would overwrite 0.3. That includes one
  // begun by the first call, which would still have 0.3 s to go.
  Get<engine::CanvasGroup>("panel").alpha(0.3f);
  panel->SwitchPanel(false);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(Alpha("panel"), 0.3f) << "a new panel is closed already";

  panel->SwitchPanel(true);
  game.RunFor(0.5);
  Get<engine::CanvasGroup>("panel").alpha(0.6f);
  panel->SwitchPanel(true);
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(Alpha("panel"), 0.6f);
}

TEST_F(UIPanelTest, FadesTheAuthoredGroupInsteadOfItsOwn) {
  Make({{"_panel", {{"ref", "other"}}}});
  panel->SwitchPanel(true);
  game.RunFor(0.4);
  EXPECT_FLOAT_EQ(Alpha("other"), 1.0f);
  EXPECT_FLOAT_EQ(Alpha("panel"), 0.0f);
}

}  // namespace
}  // namespace game
