#include <gtest/gtest.h>

#include <string>

#include "engine/ads/AdMediation.h"
#include "tests/game/DevelopmentShortcutsOption.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

// The testers' hidden gesture in the real main menu of a development run (--dev): a press of
// the settings button left alone for five seconds opens the ad debugger; ordinary use of the
// game never does.
class DebuggerGestureTest : public testing::MainSceneRun {
 protected:
  DebuggerGestureTest() : MainSceneRun(testing::WithDevelopmentShortcuts()) {}
  static bool DebuggerShown() { return engine::AdMediation::Instance().debuggerShown(); }
};

TEST_F(DebuggerGestureTest, OnlyTheSettingsButtonLeftAloneOpensTheDebugger) {
  Tap("SettingsButton");
  game.RunFor(4.9);
  EXPECT_FALSE(DebuggerShown());
  game.RunFor(0.2);
  ASSERT_TRUE(DebuggerShown());
  game.RunFor(3.0);
  EXPECT_TRUE(DebuggerShown()) << "it waits for a tap while the frames go on";
  Tap("[AD DEBUGGER]Backdrop");
  EXPECT_FALSE(DebuggerShown());
}

// Ordinary ways to leave the menu, each of which must cancel the gesture.
struct Interaction {
  const char* name;
  std::vector<const char*> taps;  // after the settings button
};

class DebuggerGestureCancelTest : public testing::MainSceneRun,
                                  public ::testing::WithParamInterface<Interaction> {
 protected:
  DebuggerGestureCancelTest() : MainSceneRun(testing::WithDevelopmentShortcuts()) {}
};

TEST_P(DebuggerGestureCancelTest, OrdinaryUseCancelsTheGesture) {
  Tap("SettingsButton");
  game.RunFor(1.0);
  for (const char* element : GetParam().taps) {
    Tap(element);
    game.RunFor(1.0);
  }
  game.RunFor(6.0);
  EXPECT_FALSE(engine::AdMediation::Instance().debuggerShown());
}

INSTANTIATE_TEST_SUITE_P(Cases, DebuggerGestureCancelTest,
                         ::testing::Values(Interaction{"ClosingTheMenu", {"SettingsCloseButton"}},
                                           Interaction{"StartingTheRun", {"PlayButton"}},
                                           Interaction{"AimingAfterTheStart",
                                                       {"SettingsButton", "PlayButton",
                                                        "SettingsButton", "AimArea"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
