/*
 * Holds the on or off state of sound and vibration and passes it to the icon, the save store and
 * the service. Start loads both choices and applies them without saving; the toggle methods flip
 * the field first and then apply it with saving, since the Apply methods read the field.
 * Separately, Update times the gesture that ChangeSettingsMenuState starts and ResetCounter
 * cancels.
 */
#include "game/ui/SettingsUI.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/AdDebugger.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"
#include "game/services/AudioManager.h"
#include "game/services/VibrationController.h"
#include "game/throwing/DevelopmentShortcuts.h"

namespace game {
namespace {

constexpr float kDebuggerGestureSeconds = 5.0f;

// A toggle's icon: the first sprite while on, the second while off. A list authored short
// leaves the icon as it is rather than reading past its end.
void ShowSwitch(engine::Image* icon, const std::vector<std::string>& sprites, bool on) {
  const std::size_t index = on ? 0 : 1;
  if (icon && index < sprites.size()) icon->sprite(sprites[index]);
}

}  // namespace

void SettingsUI::Awake() {
  // A player's game leaves the gesture to the scene, which ships it off.
  if (DevelopmentShortcutsOn()) showApplovinDebugConsole = true;
}

void SettingsUI::Start() {
  engine::SaveStore& store = engine::CurrentSaveStore();
  // With nothing saved yet, sound and vibration both start on.
  currentAudioState = store.LoadBool(Saves::SOUND_CONTROLL_SAVEKEY, true);
  ApplyAudioState(false);
  currentVibrationState = store.LoadBool(Saves::VIBRATION_CONTROLL_SAVEKEY, true);
  ApplyVibrationState(false);
}

void SettingsUI::Update() {
  if (!showApplovinDebugConsole || !settingButtonPressed) return;
  currentTime += engine::Time::deltaTime();
  // The time is summed frame by frame, so at 0.02 seconds a frame the debugger opens after about
  // 250 frames. A second press at 3 seconds does not delay it: it still opens at 5.
  if (currentTime < kDebuggerGestureSeconds) return;
  engine::AdDebugger::ShowMediationDebugger();
  // Clearing both fields makes the gesture fire once; a new press is needed to count another 5
  // seconds.
  currentTime = 0.0f;
  settingButtonPressed = false;
}

void SettingsUI::ChangeSettingsMenuState() {
  // A press keeps a running count going: only ResetCounter starts it again from zero.
  settingButtonPressed = true;
  // The press that closes the menu starts the count as well, as the flag is set whichever way the
  // panel goes.
  currentPanelState = !currentPanelState;
  SwitchPanel(currentPanelState);
}

void SettingsUI::ResetCounter() {
  settingButtonPressed = false;
  currentTime = 0.0f;
}

void SettingsUI::ChangeAudioMode() {
  currentAudioState = !currentAudioState;
  ApplyAudioState(true);
}

void SettingsUI::ChangeVibrationMode() {
  currentVibrationState = !currentVibrationState;
  ApplyVibrationState(true);
}

// With `save` false nothing is written, so starting a scene does not store the default as if the
// player had chosen it.
void SettingsUI::ApplyAudioState(bool save) {
  ShowSwitch(audioImage.Get(), audioStatesSprites, currentAudioState);
  if (save) engine::CurrentSaveStore().SaveBool(Saves::SOUND_CONTROLL_SAVEKEY, currentAudioState);
  Singleton<AudioManager>::Instance().ChangeSoundState(currentAudioState);
}

void SettingsUI::ApplyVibrationState(bool save) {
  ShowSwitch(vibrationImage.Get(), vibrationStatesSprites, currentVibrationState);
  if (save)
    engine::CurrentSaveStore().SaveBool(Saves::VIBRATION_CONTROLL_SAVEKEY, currentVibrationState);
  Singleton<VibrationController>::Instance().ChangeVibrationState(currentVibrationState);
}

void SettingsUI::Reflect(engine::TypeBuilder<SettingsUI>& type) {
  type.Base<UIPanel>()
      .Field("vibrationImage", &SettingsUI::vibrationImage)
      .Field("audioImage", &SettingsUI::audioImage)
      .Field("vibrationStatesSprites", &SettingsUI::vibrationStatesSprites)
      .Field("audioStatesSprites", &SettingsUI::audioStatesSprites)
      .Field("showApplovinDebugConsole", &SettingsUI::showApplovinDebugConsole)
      .Method("ChangeSettingsMenuState", &SettingsUI::ChangeSettingsMenuState)
      .Method("ResetCounter", &SettingsUI::ResetCounter)
      .Method("ChangeVibrationMode", &SettingsUI::ChangeVibrationMode)
      .Method("ChangeAudioMode", &SettingsUI::ChangeAudioMode);
}

namespace {
const engine::ComponentRegistration<SettingsUI> registration{"SettingsUI"};
}

}  // namespace game
