#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "game/services/AdsManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/PausePanel.h"
#include "tests/game/MainSceneRun.h"
#include "tests/support/SceneObjects.h"

namespace game {
namespace {

using engine::testing::Named;

// The real game in the chase, its car driving and a sound playing on a loop.
class PausePanelTest : public testing::MainSceneRun {
 protected:
  PausePanelTest() {
    StartTheRun();
    sounds().PlayAudioByKey("explosion_sound");
    sounds().audioSource->loop(true);
  }

  static AudioManager& sounds() { return *engine::FindObjectOfType<AudioManager>(); }
  static PausePanel& pause() { return *engine::FindObjectOfType<PausePanel>(); }
  static bool panelShown() { return Named("PausePanel").activeInHierarchy(); }
  static float carX() { return Named("PlayerCar").transform().position().x; }
  void PressEscape() {
    engine::InputInjector::KeyDown(engine::KeyCode::Escape);
    game.Frame();
    engine::InputInjector::KeyUp(engine::KeyCode::Escape);
    game.Frame();
  }
};

// Esc opens the menu over a game that stands still, its sounds holding their place, and
// closes it again; then the chase goes on.
TEST_F(PausePanelTest, EscapeStopsTheChaseUnderTheMenuAndEscapeAgainLetsItGoOn) {
  PressEscape();
  ASSERT_TRUE(panelShown());
  EXPECT_TRUE(pause().isPaused());
  const float x = carX(), time = engine::Time::time();
  game.RunFor(2.0);
  EXPECT_EQ(carX(), x) << "the car stands";
  EXPECT_EQ(engine::Time::time(), time);
  EXPECT_FALSE(sounds().audioSource->isPlaying());

  PressEscape();
  EXPECT_FALSE(panelShown());
  EXPECT_TRUE(sounds().audioSource->isPlaying());
  game.RunFor(0.5);
  EXPECT_GT(carX(), x) << "the car drives on";
  EXPECT_GT(engine::Time::time(), time);
}

TEST_F(PausePanelTest, ResumeClosesTheMenuAndQuitEndsTheGame) {
  PressEscape();
  Tap("ResumeButton");
  game.Frame();
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(pause().isPaused());
  EXPECT_FALSE(game.engine().timeHeld());
  EXPECT_FALSE(game.engine().quitRequested());

  PressEscape();
  Tap("QuitButton");
  EXPECT_TRUE(game.engine().quitRequested());
}

// The menu takes every press: what lies under it (here the character's throw area) hears none.
TEST_F(PausePanelTest, APressOnTheMenuNeverReachesTheGameBeneath) {
  PressEscape();
  int pressesHeard = 0;
  Named("AimArea").GetComponent<engine::Button>()->onClick().AddListener([&] { ++pressesHeard; });
  Tap("PausedText");
  game.Tap({engine::Screen::width() * 0.5f, engine::Screen::height() * 0.15f});
  EXPECT_EQ(pressesHeard, 0);
  EXPECT_TRUE(panelShown());
}

// Sounds are still while the window is away, and stay still when it comes back to an open
// menu: they play again only when the game does.
TEST_F(PausePanelTest, SoundsRestWhileTheApplicationIsAwayAndWhileTheMenuIsOpen) {
  game.engine().SetApplicationPaused(true);
  EXPECT_FALSE(sounds().audioSource->isPlaying());
  game.engine().SetApplicationPaused(false);
  EXPECT_TRUE(sounds().audioSource->isPlaying());

  PressEscape();
  game.engine().SetApplicationPaused(true);
  game.engine().SetApplicationPaused(false);
  EXPECT_FALSE(sounds().audioSource->isPlaying()) << "the menu is still open";
  PressEscape();
  EXPECT_TRUE(sounds().audioSource->isPlaying());
}

// A full-screen ad has the game stopped already; Esc does not put the menu over it.
TEST_F(PausePanelTest, EscapeDoesNothingWhileAnAdShows) {
  ASSERT_TRUE(
      engine::FindObjectOfType<AdsManager>()->ShowRewarded(AdsManager::kFreeMoneyReward, [] {}));
  PressEscape();
  EXPECT_FALSE(panelShown());
  EXPECT_FALSE(game.engine().timeHeld());
}

// A scene loaded again while the menu is open (content edited under --watch, say) does not
// leave the game's time held by a menu that is gone.
TEST_F(PausePanelTest, AMenuThatGoesAwayTakesItsPauseWithIt) {
  PressEscape();
  ASSERT_TRUE(game.engine().timeHeld());
  engine::Destroy(Named("PauseCanvas"));
  game.Frame();
  EXPECT_FALSE(game.engine().timeHeld());
  EXPECT_TRUE(sounds().audioSource->isPlaying());
}

}  // namespace
}  // namespace game
