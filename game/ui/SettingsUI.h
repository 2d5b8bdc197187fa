#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "game/ui/UIPanel.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The settings menu: a panel opened and closed by the settings button, with a sound and a
// vibration toggle whose choices are saved at once and applied when the scene starts. Testers
// open the ad-mediation debugger by pressing the settings button and then touching nothing
// that calls ResetCounter for 5 seconds of game time, where the scene switches the gesture on
// or the player program runs with its development option (--dev), which always does.
class SettingsUI : public UIPanel {
 public:
  engine::Ref<engine::Image> vibrationImage;
  engine::Ref<engine::Image> audioImage;
  // Sprite names: index 0 shows the switch on, index 1 off.
  std::vector<std::string> vibrationStatesSprites = std::vector<std::string>(2);
  std::vector<std::string> audioStatesSprites = std::vector<std::string>(2);
  bool showApplovinDebugConsole = true;
  float currentTime = 0.0f;  // seconds of scaled time since the settings button was pressed
  bool settingButtonPressed = false;
  bool currentPanelState = false;
  bool currentVibrationState = true;
  bool currentAudioState = true;

  void Awake() override;
  void Start() override;
  void Update() override;

  void ChangeSettingsMenuState();
  void ResetCounter();
  void ChangeVibrationMode();
  void ChangeAudioMode();

  static void Reflect(engine::TypeBuilder<SettingsUI>& type);

 private:
  // Shows the switch on its icon, stores it when `save` (a toggle, not the start) and hands it
  // to its service, in that order.
  void ApplyAudioState(bool save);
  void ApplyVibrationState(bool save);
};

}  // namespace game
