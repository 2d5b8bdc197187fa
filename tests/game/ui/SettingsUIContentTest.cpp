/*
 * Loads the real main scene and works its settings menu by taps at screen positions, so the
 * scene's own wiring of buttons, icons and services is under test along with the menu's code. Each
 * test stores any saved switches first, loads the scene, taps elements by name and then reads
 * icons, the panel's alpha, the save store and the captured log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/store/StoreService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Saves.h"
#include "game/services/AudioManager.h"
#include "game/ui/SettingsUI.h"
#include "tests/game/DevelopmentShortcutsOption.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::testing::Named;

constexpr int kMainScene = 1;

// The settings menu of the real main scene, used the way a player's finger uses it, in a
// development run (--dev), where its testers' gesture for the ad debugger works.
class SettingsMenuInSceneTest : public ::testing::Test {
 protected:
  // Saved switches have to be stored before this call, because the frame it runs is the one in
  // which the menu starts and applies them.
  void LoadMainScene() {
    ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(kMainScene));
    game.Frame();
    menu = engine::FindObjectOfType<SettingsUI>();
    ASSERT_NE(menu, nullptr);
  }

  // `within` is a fraction of the element's rectangle: {0.5, 0.5} is its centre, {0.5, 0.05} lies
  // a twentieth of its height from the min edge.
  void Tap(const std::string& element, engine::Vector2 within = {0.5f, 0.5f}) {
    const engine::Rect area =
        Named(element).GetComponent<engine::RectTransform>()->PixelAdjustedRect();
    game.Tap(area.min() + area.size() * within);
    game.Frame();
  }

  float panelAlpha() const {
    return menu->gameObject().GetComponent<engine::CanvasGroup>()->alpha();
  }
  // Counts whole matching lines, so a result of 1 also rules out a second opening.
  long DebuggerShown() const {
    return std::count(log.lines().begin(), log.lines().end(), "AD DEBUGGER -> SHOWN");
  }
  const std::string& Sprite(const std::string& element) {
    return Named(element).GetComponent<engine::Image>()->sprite();
  }

  engine::testing::TestEngine game{testing::WithDevelopmentShortcuts()};
  engine::testing::LogCapture log;
  SettingsUI* menu = nullptr;
};

TEST_F(SettingsMenuInSceneTest, TheSavedSwitchesShowOnTheIconsFromTheFirstFrame) {
  // Only the sound switch is stored. The vibration key stays absent, and its icon is expected to
  // show the default, on.
  engine::CurrentSaveStore().SaveBool(Saves::SOUND_CONTROLL_SAVEKEY, false);
  LoadMainScene();
  EXPECT_EQ(Sprite("SoundToggle"), "ui/sound_off");
  EXPECT_EQ(Sprite("VibrationToggle"), "ui/vibration_on");
  EXPECT_FALSE(engine::FindObjectOfType<AudioManager>()->audioEnabled);
  EXPECT_EQ(engine::FindObjectsOfType<AudioManager>().size(), 1u) << "the scene's own service";
}

TEST_F(SettingsMenuInSceneTest, TappingATogglePersistsItAndCancelsTheDebuggerGesture) {
  LoadMainScene();
  Tap("SettingsButton");
  game.RunFor(0.6);
  EXPECT_FLOAT_EQ(panelAlpha(), 1.0f);

  Tap("SoundToggle");
  EXPECT_EQ(engine::CurrentSaveStore().Find(Saves::SOUND_CONTROLL_SAVEKEY),
            engine::StoredValue(false));
  EXPECT_EQ(Sprite("SoundToggle"), "ui/sound_off");
  Tap("VibrationToggle");
  EXPECT_EQ(engine::CurrentSaveStore().Find(Saves::VIBRATION_CONTROLL_SAVEKEY),
            engine::StoredValue(false));
  // Six seconds is past the five the gesture needs, so silence here means the taps on the toggles
  // ended it.
  game.RunFor(6.0);
  EXPECT_EQ(DebuggerShown(), 0);
}

TEST_F(SettingsMenuInSceneTest, TheSettingsButtonAloneOpensTheDebuggerAfterFiveSeconds) {
  LoadMainScene();
  Tap("SettingsButton");
  game.RunFor(2.0);
  Tap("SettingsButton");
  // The first press is now 5.1 seconds old and the second only 3.1, so the debugger can have
  // opened only on the first press's count.
  game.RunFor(3.1);
  EXPECT_EQ(DebuggerShown(), 1);
  EXPECT_FLOAT_EQ(panelAlpha(), 0.0f) << "the second press closed the menu";
}

TEST_F(SettingsMenuInSceneTest, ATouchOnThePanelOutsideTheTogglesCancelsTheGesture) {
  LoadMainScene();
  Tap("SettingsButton");
  game.RunFor(1.0);
  // Close to the area's edge the tap misses both icons; the absent sound key below confirms it for
  // the sound toggle.
  Tap("SettingsGestureArea", {0.5f, 0.05f});
  game.RunFor(5.0);
  EXPECT_EQ(DebuggerShown(), 0);
  EXPECT_EQ(engine::CurrentSaveStore().Find(Saves::SOUND_CONTROLL_SAVEKEY), std::nullopt)
      << "no toggle was hit";
}

}  // namespace
}  // namespace game
