/*
 * Plays the real game through taps, throws and the ends of attempts, and checks which sound each
 * one asks for. The usual pattern is to call Forget(), act, and compare Requested(), which names
 * the preset last set up on the shared voice. The engine's hum has a source of its own and is read
 * directly. Sounds that come late are checked by stepping game time between the action and the
 * comparison.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Button.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/SettingsUI.h"
#include "game/ui/UIController.h"
#include "tests/game/services/GameSoundsRun.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

class GameSoundsTest : public testing::GameSoundsRun {
 protected:
  static UIController& Hud() { return Singleton<UIController>::Instance(); }
  // Calls the panel directly instead of tapping its toggle, so the panel need not be open and no
  // button click is mixed into what is heard.
  static void SwitchSound() { Get<SettingsUI>("SettingsPanel").ChangeAudioMode(); }
};

// What a player taps in the menu, one tap after another, and what each should sound like.
TEST_F(GameSoundsTest, EveryButtonTappedClicksButTheOneThatSwitchesSoundOff) {
  struct TapCase {
    const char* element;
    const char* sound;  // "" for silence
  };
  // The order matters: the first toggle tap switches the sound off and is silent, the second
  // switches it back on and clicks, so the click follows the new state. Play comes last because it
  // leaves the menu.
  const std::vector<TapCase> taps = {
      {"SettingsButton", "button_sound"},      {"SoundToggle", ""},
      {"SoundToggle", "button_sound"},         {"VibrationToggle", "button_sound"},
      {"SettingsCloseButton", "button_sound"}, {"PlayButton", "button_sound"},
  };
  for (const TapCase& tap : taps) {
    SCOPED_TRACE(tap.element);
    Forget();
    Tap(tap.element);
    EXPECT_EQ(Requested(), tap.sound);
    RunFor(0.6);  // the settings panel fades in and out
  }
}

TEST_F(GameSoundsTest, TouchAreasThatAreNoButtonsToAPlayerStaySilent) {
  Tap("SettingsButton");
  RunFor(0.6);
  const engine::Rect sound = engine::RectTransform::Of(Named("SoundToggle")).PixelAdjustedRect();
  const engine::Rect vibration =
      engine::RectTransform::Of(Named("VibrationToggle")).PixelAdjustedRect();
  const engine::Vector2 betweenTheToggles = (sound.center() + vibration.center()) * 0.5f;
  // Makes sure that the midpoint lies outside both toggles; a tap landing on one of them would
  // click for a good reason.
  ASSERT_FALSE(sound.Contains(betweenTheToggles) || vibration.Contains(betweenTheToggles));
  Forget();
  game->Tap(betweenTheToggles);
  EXPECT_EQ(Requested(), "") << "the settings panel's gesture area";

  Tap("SettingsCloseButton");
  StartTheRun();
  // Killed, the character throws nothing, so the aiming area's own click would be all there is.
  Get<PlayerAnimatorController>("Player").KillTest();
  Frame();
  // The death has a sound of its own, which is cleared here so that it can't be taken for a click.
  Forget();
  Tap("AimArea");
  EXPECT_EQ(Requested(), "") << "the aiming area";
}

TEST_F(GameSoundsTest, AButtonOfAScreenShownOnlyLaterClicksToo) {
  StartTheRun();
  Hud().EnableWinUI();
  // Longer than the win jingle's delay of 0.5 to 0.7 s, so the jingle has already been requested
  // and Forget() removes it before the button is tapped.
  RunFor(1.2);
  Forget();
  Tap("ContinueButton");
  EXPECT_EQ(Requested(), "button_sound");
}

TEST_F(GameSoundsTest, AThrowWhooshesOnTheReleaseAndTheAimingAreaNeverClicks) {
  StartTheRun();
  Forget();
  // The finger is held in place for 0.3 s and lifted where it went down: a throw needs no drag,
  // and its sound belongs to the release.
  engine::InputInjector::TouchDown(
      2, engine::RectTransform::Of(Named("AimArea")).PixelAdjustedRect().center());
  RunFor(0.3);
  EXPECT_EQ(Requested(), "") << "a stick in the hand is silent";
  engine::InputInjector::TouchUp(
      2, engine::RectTransform::Of(Named("AimArea")).PixelAdjustedRect().center());
  Frame();
  EXPECT_EQ(Requested(), "throw_sound");

  ThrowAtTheRoad();
  EXPECT_EQ(Requested(), "throw_sound");
  // Time for the stick to land and blow up. The blast then has to be the latest request, which it
  // would not be if the throw sounded again in flight.
  RunFor(1.5);
  std::vector<Dynamite*> sticks = engine::FindObjectsOfType<Dynamite>();
  ASSERT_FALSE(sticks.empty());
  EXPECT_TRUE(sticks.back()->exploded());
  EXPECT_EQ(Requested(), "explosion_sound") << "each stick whooshes once, on its release";
}

TEST_F(GameSoundsTest, TheEngineRunsUnderTheCarWhileItDrivesAndNoOtherSoundCutsIt) {
  RunFor(1.0);
  EXPECT_FALSE(EngineSound().isPlaying()) << "the car stands in the menu";
  StartTheRun();
  ASSERT_TRUE(EngineSound().isPlaying());
  EXPECT_EQ(EngineSound().clip(), Sounds().FindAudioClipByKey("car_engine_loop")->audioClip);
  EXPECT_TRUE(EngineSound().loop());
  EXPECT_FLOAT_EQ(EngineSound().volume(), 0.35f);

  // Each of these cuts whatever the preset voice is playing. The engine survives because it plays
  // through a separate source, though it shares its clip with a preset.
  for (const char* key : {"explosion_sound", "shoot_sound", "button_sound"}) {
    Sounds().PlayAudioByKey(key);
    Frame();
    EXPECT_TRUE(EngineSound().isPlaying()) << key;
  }

  Hud().EnableRestartUI();  // the HUD brakes the car to a stop over 3 s
  // Halfway through the 3 s of braking the volume must lie between 0 and 0.3, down from 0.35. The
  // 2 s that follow bring the total to 3.5 s, past the stop.
  RunFor(1.5);
  EXPECT_TRUE(EngineSound().isPlaying());
  EXPECT_LT(EngineSound().volume(), 0.3f) << "dying away with the speed";
  EXPECT_GT(EngineSound().volume(), 0.0f);
  RunFor(2.0);
  EXPECT_FALSE(EngineSound().isPlaying()) << "the car stands";
}

TEST_F(GameSoundsTest, TheSoundSwitchSilencesTheEngineAndEveryPresetWhileItIsOff) {
  StartTheRun();
  SwitchSound();
  Frame();
  EXPECT_FALSE(EngineSound().isPlaying());
  // Clears the click of the play button, which would otherwise still be named as the last request.
  Forget();
  ThrowAtTheRoad();
  RunFor(1.5);
  EXPECT_EQ(Requested(), "") << "neither the throw nor its blast";

  SwitchSound();
  Frame();
  EXPECT_TRUE(EngineSound().isPlaying()) << "the engine comes back while the car drives";
  ThrowAtTheRoad();
  EXPECT_EQ(Requested(), "throw_sound");
}

// How an attempt ends, and the sound the player hears then. The jingles wait for the blast that
// decided the level to ring out.
TEST_F(GameSoundsTest, TheEndOfAnAttemptSoundsWhenItComes) {
  struct EndCase {
    const char* name;
    std::function<void()> end;
    std::vector<std::pair<double, std::string>> heard;  // seconds after the end, the request
  };
  // The waits add up within a case. A win is silent at 0.5 s and has its jingle by 0.7 s; a death
  // sounds at once, is still the last request at 1.5 s, and gives way to the losing jingle by 1.7
  // s.
  const std::vector<EndCase> ends = {
      {"win", [] { Hud().EnableWinUI(); }, {{0.5, ""}, {0.2, "win_sound"}}},
      {"supply used up", [] { Hud().EnableRestartUI(); }, {{0.5, ""}, {0.2, "lose_sound"}}},
      {"shot dead",
       [] { Get<PlayerAnimatorController>("Player").KillTest(); },
       {{0.0, "death_sound"}, {1.5, "death_sound"}, {0.2, "lose_sound"}}},
  };
  for (const EndCase& end : ends) {
    SCOPED_TRACE(end.name);
    // Each ending needs a fresh attempt, so the scene is loaded again instead of carrying on from
    // the last one.
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(1));
    StartTheRun();
    Forget();
    end.end();
    for (const auto& [seconds, key] : end.heard) {
      // A wait of 0.0 runs no frames, so the death sound is expected from the call itself.
      RunFor(seconds);
      EXPECT_EQ(Requested(), key) << "after " << seconds << " s more";
    }
  }
}

class GameSoundsSwitchedOffTest : public testing::GameSoundsRun {
 protected:
  // The setting is saved before the boot scene loads, so the game starts up muted instead of being
  // switched off midway.
  GameSoundsSwitchedOffTest() : GameSoundsRun(/*soundSwitchedOn=*/false) {}
};

TEST_F(GameSoundsSwitchedOffTest, AWholeAttemptSwitchedOffPlaysNothing) {
  // Cleared once for the whole attempt. A clip stays on the voice after it stops, so a request
  // that got through at some point would still show in the check at the end.
  Forget();
  Tap("SettingsButton");
  RunFor(0.6);
  Tap("SettingsCloseButton");
  StartTheRun();
  for (int i = 0; i < 3; ++i) {
    ThrowAtTheRoad();
    RunFor(1.0);
  }
  Get<PlayerAnimatorController>("Player").KillTest();
  // Long enough to pass the 1.7 s by which the losing jingle follows a death when the sound is on.
  RunFor(2.0);
  EXPECT_EQ(Requested(), "");
  EXPECT_EQ(EngineSound().clip(), nullptr) << "the engine never started";
}

}  // namespace
}  // namespace game
