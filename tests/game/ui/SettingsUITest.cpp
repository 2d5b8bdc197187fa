/*
 * Tests the settings menu's component by calling its methods directly, beside a sound and a haptic
 * service made in code instead of loaded from a scene. The first frame starts the menu, which
 * carries the saved switches to icons and services; after that the toggles write the store, and
 * the settings button moves the panel and starts the five-second count for the debugger. Tests
 * therefore prepare the store and the services first, run one frame, and only then press anything.
 * Panel fades are read from the canvas group's alpha, the debugger from the captured log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/store/StoreService.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/flow/Saves.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationController.h"
#include "game/ui/SettingsUI.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// Comparing the whole log with this list checks that the line came once and that nothing else was
// logged.
const std::vector<std::string> kDebuggerShown{"AD DEBUGGER -> SHOWN"};

// The menu as the main scene holds it: next to the sound and haptic services, closed, with
// both toggle icons. Nothing has started until the first frame.
class SettingsUITest : public ::testing::Test {
 protected:
  // The icons and sprites are wired here, before any frame runs, because the menu's start already
  // sets the icons. In both sprite lists the first entry is for on and the second for off.
  SettingsUITest() {
    menuObject.AddComponent<engine::CanvasGroup>().alpha(0.0f);
    menu.audioImage = &engine::GameObject::Create("sound").AddComponent<engine::Image>();
    menu.vibrationImage = &engine::GameObject::Create("vibration").AddComponent<engine::Image>();
    menu.audioStatesSprites = {"sound_on", "sound_off"};
    menu.vibrationStatesSprites = {"vibration_on", "vibration_off"};
  }

  float alpha() const { return menuObject.GetComponent<engine::CanvasGroup>()->alpha(); }
  // Real frames of one sixtieth of a second, whatever the time scale.
  void RunFor(double seconds) { game.RunFor(seconds); }

  // Members are built in the order they are declared: the engine comes first because the objects
  // below are created in it, and `menuObject` has to precede the `menu` component added to it.
  engine::testing::TestEngine game;
  AudioManager& audio = engine::GameObject::Create("audio").AddComponent<AudioManager>();
  VibrationController& haptics =
      engine::GameObject::Create("haptics").AddComponent<VibrationController>();
  engine::GameObject& menuObject = engine::GameObject::Create("settings");
  SettingsUI& menu = menuObject.AddComponent<SettingsUI>();
  engine::testing::LogCapture log;
};

// An empty optional means the key is absent from the store, which is different from a stored
// false. The last two fields are the states expected once the menu has started.
struct StoredSwitches {
  const char* name;
  std::optional<bool> sound;
  std::optional<bool> vibration;
  bool soundOn;
  bool vibrationOn;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const StoredSwitches& c, std::ostream* out) {
  *out << c.name;
}

class SettingsUIStartTest : public SettingsUITest,
                            public ::testing::WithParamInterface<StoredSwitches> {};

TEST_P(SettingsUIStartTest, AppliesTheSavedSwitchesToIconsAndServices) {
  const StoredSwitches& c = GetParam();
  engine::SaveStore& store = engine::CurrentSaveStore();
  // Keys without a value are left out of the store, so FreshInstall reaches the menu's default,
  // which is on for both switches.
  if (c.sound) store.SaveBool(Saves::SOUND_CONTROLL_SAVEKEY, *c.sound);
  if (c.vibration) store.SaveBool(Saves::VIBRATION_CONTROLL_SAVEKEY, *c.vibration);
  // The services start the other way, so only the menu can have set them.
  audio.ChangeSoundState(!c.soundOn);
  haptics.ChangeVibrationState(!c.vibrationOn);

  game.Frame();
  EXPECT_EQ(audio.audioEnabled, c.soundOn);
  EXPECT_EQ(haptics.vibrationEnabled, c.vibrationOn);
  EXPECT_EQ(menu.currentAudioState, c.soundOn);
  EXPECT_EQ(menu.currentVibrationState, c.vibrationOn);
  EXPECT_EQ(menu.audioImage->sprite(), c.soundOn ? "sound_on" : "sound_off");
  EXPECT_EQ(menu.vibrationImage->sprite(), c.vibrationOn ? "vibration_on" : "vibration_off");
  // Compares presence, not value: a default that was applied must not have been saved, so an
  // absent sound key stays absent.
  EXPECT_EQ(store.Find(Saves::SOUND_CONTROLL_SAVEKEY).has_value(), c.sound.has_value())
      << "starting writes nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Stored, SettingsUIStartTest,
    ::testing::Values(StoredSwitches{"FreshInstall", std::nullopt, std::nullopt, true, true},
                      StoredSwitches{"SoundOff", false, true, false, true},
                      StoredSwitches{"VibrationOff", std::nullopt, false, true, false},
                      StoredSwitches{"BothOff", false, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Pointers to members let one test body drive either switch: `toggle` is the method to press and
// `icon` the field whose sprite has to follow.
struct ToggleCase {
  const char* name;
  void (SettingsUI::*toggle)();
  std::string_view key;
  engine::Ref<engine::Image> SettingsUI::*icon;
  std::string onSprite;
  std::string offSprite;
};

void PrintTo(const ToggleCase& c, std::ostream* out) {
  *out << c.name;
}

class SettingsUIToggleTest : public SettingsUITest,
                             public ::testing::WithParamInterface<ToggleCase> {
 protected:
  // Chooses the service by the case's save key; a key other than the sound one reads the haptic
  // service.
  bool serviceSwitch() const {
    return GetParam().key == Saves::SOUND_CONTROLL_SAVEKEY ? audio.audioEnabled
                                                           : haptics.vibrationEnabled;
  }
};

TEST_P(SettingsUIToggleTest, EachToggleIsSavedAtOnceAndReachesItsService) {
  const ToggleCase& c = GetParam();
  engine::SaveStore& store = engine::CurrentSaveStore();
  SettingsUI& settings = menu;
  game.Frame();

  // Nothing was stored, so the menu started with the switch on and the first press turns it off.
  // The second press below checks the way back, with the store, the service and the icon following
  // each time.
  std::invoke(c.toggle, settings);
  EXPECT_EQ(store.Find(c.key), engine::StoredValue(false));
  EXPECT_FALSE(serviceSwitch());
  EXPECT_EQ(std::invoke(c.icon, settings)->sprite(), c.offSprite);

  std::invoke(c.toggle, settings);
  EXPECT_EQ(store.Find(c.key), engine::StoredValue(true));
  EXPECT_TRUE(serviceSwitch());
  EXPECT_EQ(std::invoke(c.icon, settings)->sprite(), c.onSprite);
}

INSTANTIATE_TEST_SUITE_P(
    Toggles, SettingsUIToggleTest,
    ::testing::Values(ToggleCase{"Sound", &SettingsUI::ChangeAudioMode,
                                 Saves::SOUND_CONTROLL_SAVEKEY, &SettingsUI::audioImage, "sound_on",
                                 "sound_off"},
                      ToggleCase{"Vibration", &SettingsUI::ChangeVibrationMode,
                                 Saves::VIBRATION_CONTROLL_SAVEKEY, &SettingsUI::vibrationImage,
                                 "vibration_on", "vibration_off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsUITest, ATogglesChoiceIsInForceAtTheNextStart) {
  game.Frame();
  menu.ChangeAudioMode();
  // This second menu stands for the next start: it starts in the coming frame, after the toggle
  // stored false. The service is switched on in between, so finding it off again shows that the
  // new menu applied the stored choice.
  SettingsUI& next = engine::GameObject::Create("next settings").AddComponent<SettingsUI>();
  audio.ChangeSoundState(true);
  game.Frame();
  EXPECT_FALSE(next.currentAudioState);
  EXPECT_FALSE(audio.audioEnabled);
}

TEST_F(SettingsUITest, TheSettingsButtonOpensAndClosesThePanel) {
  game.Frame();
  menu.ChangeSettingsMenuState();
  // The fade is over by 0.55 real seconds, in either direction.
  RunFor(0.55);
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_TRUE(menu.currentPanelState);
  menu.ChangeSettingsMenuState();
  RunFor(0.55);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
  EXPECT_FALSE(menu.currentPanelState);
}

TEST_F(SettingsUITest, FiveSecondsAfterThePressTheDebuggerOpensOnce) {
  game.Frame();
  menu.ChangeSettingsMenuState();
  // Looking at 4.9 and then 5.1 seconds brackets the five-second mark without resting on one exact
  // frame.
  RunFor(4.9);
  EXPECT_TRUE(log.lines().empty());
  RunFor(0.2);
  EXPECT_EQ(log.lines(), kDebuggerShown);
  EXPECT_FALSE(menu.settingButtonPressed);
  RunFor(6.0);
  EXPECT_EQ(log.lines(), kDebuggerShown) << "once per press";

  log.Clear();
  // The panel is still open, so this press closes it, yet it starts a new count because the
  // earlier one has ended. While a count is running, a press leaves it as it is, as the next test
  // shows.
  menu.ChangeSettingsMenuState();
  RunFor(4.9);
  EXPECT_TRUE(log.lines().empty()) << "a new press counts from zero again";
  RunFor(0.2);
  EXPECT_EQ(log.lines(), kDebuggerShown);
}

TEST_F(SettingsUITest, ASecondPressClosesThePanelAndKeepsTheFirstPressCount) {
  game.Frame();
  menu.ChangeSettingsMenuState();
  RunFor(3.0);
  menu.ChangeSettingsMenuState();
  // At this point 5.1 seconds have passed since the first press but only 2.1 since the second, so
  // a count restarted by the second press would still be silent.
  RunFor(2.1);
  EXPECT_EQ(log.lines(), kDebuggerShown);
  EXPECT_FLOAT_EQ(alpha(), 0.0f);
}

TEST_F(SettingsUITest, ResetCounterCancelsTheGesture) {
  game.Frame();
  menu.ChangeSettingsMenuState();
  RunFor(4.0);
  menu.ResetCounter();
  // Six more seconds would complete the gesture whether the count had gone on from four or begun
  // again at zero, so silence means it was cancelled.
  RunFor(6.0);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(menu.currentTime, 0.0f);
}

TEST_F(SettingsUITest, WithTheConsoleSwitchedOffThePressOnlyOpensThePanel) {
  // The switch is cleared before the menu starts. The panel still opens, so the flag affects the
  // debugger gesture alone.
  menu.showApplovinDebugConsole = false;
  game.Frame();
  menu.ChangeSettingsMenuState();
  RunFor(6.0);
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
}

TEST_F(SettingsUITest, AtTimeScaleZeroThePanelFadesButTheGestureWaits) {
  game.Frame();
  engine::Time::timeScale(0.0f);
  menu.ChangeSettingsMenuState();
  RunFor(0.55);
  EXPECT_FLOAT_EQ(alpha(), 1.0f) << "the fade runs on real time";
  // These ten real seconds add nothing to the count while the time scale is zero. Once it is back
  // at one, the full five seconds still have to pass, and 5.1 covers them.
  RunFor(10.0);
  EXPECT_TRUE(log.lines().empty()) << "the gesture counts game time";
  engine::Time::timeScale(1.0f);
  RunFor(5.1);
  EXPECT_EQ(log.lines(), kDebuggerShown);
}

}  // namespace
}  // namespace game
