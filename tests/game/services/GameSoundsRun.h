#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/input/InputInjector.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Saves.h"
#include "game/services/AudioManager.h"
#include "tests/game/DevelopmentShortcutsOption.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game::testing {

// The real game from its boot scene, waiting in the main menu. Every frame the fixture steps goes
// through Frame(), which a test may pace.
class GameSoundsRun : public ::testing::Test {
 protected:
  explicit GameSoundsRun(bool soundSwitchedOn = true) {
    engine::CurrentSaveStore().SaveBool(Saves::SOUND_CONTROLL_SAVEKEY, soundSwitchedOn);
    EXPECT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
    RunFor(0.3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainScene");
  }

  // Not paced while the constructor runs the menu's first moments, which make no sound.
  virtual void Frame() { game->Frame(); }
  void RunFor(double seconds) {
    for (int frames = static_cast<int>(seconds * 60.0 + 0.5); frames > 0; --frames) Frame();
  }

  // A finger taps the middle of the named interface element, as a player would.
  void Tap(std::string_view element) {
    const engine::Vector2 at =
        engine::RectTransform::Of(engine::testing::Named(element)).PixelAdjustedRect().center();
    engine::InputInjector::TouchDown(1, at);
    Frame();
    engine::InputInjector::TouchUp(1, at);
    Frame();
  }

  // The play button tapped and a second played: the character has boarded and the car drives.
  void StartTheRun() {
    Tap("PlayButton");
    RunFor(1.0);
  }

  // A finger presses the middle of the aiming area, drags to `to` (screen pixels) and lets go.
  void Throw(engine::Vector2 to) {
    const engine::Vector2 from =
        engine::RectTransform::Of(engine::testing::Named("AimArea")).PixelAdjustedRect().center();
    engine::InputInjector::TouchDown(2, from);
    Frame();
    for (int i = 1; i <= 3; ++i) {
      engine::InputInjector::TouchMove(2, from + (to - from) * (static_cast<float>(i) / 3.0f));
      Frame();
    }
    engine::InputInjector::TouchUp(2, to);
    Frame();
  }

  // A throw that comes down on the road behind the car, and explodes there.
  void ThrowAtTheRoad() {
    const engine::Rect area =
        engine::RectTransform::Of(engine::testing::Named("AimArea")).PixelAdjustedRect();
    Throw({area.center().x, area.y + area.height * 0.3f});
  }

  static AudioManager& Sounds() { return Singleton<AudioManager>::Instance(); }
  static engine::AudioSource& PresetVoice() { return *Sounds().audioSource; }
  static engine::AudioSource& EngineSound() {
    return engine::testing::Get<engine::AudioSource>("EngineSound");
  }

  // The presets' voice forgets its clip, so that Requested() names what is asked for next.
  static void Forget() {
    PresetVoice().Stop();
    PresetVoice().clip(nullptr);
  }
  // The key of the preset the voice was last set up to play since Forget(), or "" for none. A
  // request while the sound is switched off sets nothing up.
  static std::string Requested() {
    for (const AudioManager::AudioClipPresset& preset : Sounds().audioClips)
      if (PresetVoice().clip() && preset.audioClip == PresetVoice().clip()) return preset.key;
    return "";
  }

  // With the development option: some attempts end with the character killed at once.
  std::optional<engine::testing::TestEngine> game{std::in_place, WithDevelopmentShortcuts({})};
};

}  // namespace game::testing
