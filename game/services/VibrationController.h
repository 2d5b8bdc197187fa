#pragma once

#include <string>
#include <vector>

#include "engine/platform/Haptics.h"
#include "game/flow/Singleton.h"

namespace game {

// Plays the game's vibrations by key through the device's haptics, and reports each one it
// plays to the log. The master switch stops everything but the "not supported" report.
class VibrationController : public Singleton<VibrationController> {
 public:
  enum class VibrationDelayMode { Single = 0, Continous = 1 };

  struct VibrationPresset {
    std::string key;
    engine::HapticType type = engine::HapticType::Selection;
    VibrationDelayMode delayMode = VibrationDelayMode::Single;
    float duration = 0.0f;   // of a continuous haptic, in seconds
    float delay = 0.0f;      // authored with the preset; nothing waits on it
    float intensity = 0.0f;  // of a continuous haptic
    float sharpness = 0.0f;  // of a continuous haptic

    VibrationPresset() = default;

    static void Reflect(engine::TypeBuilder<VibrationPresset>& type);
  };

  std::vector<VibrationPresset> pressets;
  bool vibrationEnabled = true;

  void PlayVibrationByKey(std::string key);
  void ChangeVibrationState(bool state);
  // The first preset, in list order, whose key contains `key`; null when none does.
  const VibrationPresset* FindVibrationByKey(const std::string& key) const;

  static void Reflect(engine::TypeBuilder<VibrationController>& type);
};

}  // namespace game
