#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/run/StartGame.h"
#include "game/ui/UIController.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

// Over this the screen fader hides the game more than it shows it.
constexpr float kHidden = 0.5f;

float Veil() {
  return Get<engine::CanvasGroup>("ScreenFader").alpha();
}

struct Leaving {
  std::string button;
  void (UIController::*open)();
};

class ReloadVeilContentTest : public testing::MainSceneRun,
                              public ::testing::WithParamInterface<Leaving> {};

// A result screen's button reloads the level under a veil the game shows through, and the menu
// of the new attempt can be read from its first frame: the screen is never black in between.
TEST_P(ReloadVeilContentTest, TheGameShowsThroughFromTheButtonToTheNewMenu) {
  StartTheRun();
  (Singleton<UIController>::Instance().*GetParam().open)();
  game.RunFor(1.6);
  const engine::Ref<StartGame> attempt(Singleton<StartGame>::Instance());
  Tap(GetParam().button);
  float darkest = 0.0f;
  for (int frame = 0; attempt && frame < 600; ++frame) {
    game.Frame();
    darkest = std::max(darkest, Veil());
  }
  ASSERT_FALSE(attempt) << "the level loaded again";
  EXPECT_LE(darkest, kHidden);
  EXPECT_LE(Veil(), kHidden) << "the new scene's first frame";
  EXPECT_TRUE(Named("PlayButton").activeInHierarchy());
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(Veil(), 0.0f) << "the menu is clear";
}

INSTANTIATE_TEST_SUITE_P(ResultScreens, ReloadVeilContentTest,
                         ::testing::Values(Leaving{"RestartButton", &UIController::EnableRestartUI},
                                           Leaving{"ContinueButton", &UIController::EnableWinUI}),
                         [](const auto& info) { return info.param.button; });

}  // namespace
}  // namespace game
