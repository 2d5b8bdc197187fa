/*
 * Finds a vibration preset by key and plays it through the engine's haptics service, either as a
 * single haptic of a given type or as a continuous one built from the preset's numbers. A request
 * must pass device support, the master switch and the lookup, in that order. Missing support is
 * logged; the other two end the request silently.
 */
#include "game/services/VibrationController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/services/PresetLookup.h"

namespace game {

void VibrationController::PlayVibrationByKey(std::string key) {
  engine::Haptics& haptics = engine::Engine::Current().Service<engine::Haptics>();
  if (!haptics.IsSupported()) {
    engine::Log::Info("Haptic is not supported on this platform!");
    return;
  }
  if (!vibrationEnabled) return;
  const VibrationPresset* preset = FindVibrationByKey(key);
  if (!preset) return;
  // A single haptic uses only the type, a continuous one only the three numbers. These are passed
  // as intensity, sharpness, duration, which is not the order in which the preset declares them.
  if (preset->delayMode == VibrationDelayMode::Single)
    haptics.Play(preset->type);
  else
    haptics.PlayContinuous({preset->intensity, preset->sharpness, preset->duration});
  engine::Log::Info(std::string(engine::HapticTypeName(preset->type)) +
                    " vibration runned and completted!");
}

// Affects later requests only; nothing here stops a haptic that has already been started.
void VibrationController::ChangeVibrationState(bool state) {
  vibrationEnabled = state;
}

// The result points into pressets, so use it before that list changes.
const VibrationController::VibrationPresset* VibrationController::FindVibrationByKey(
    const std::string& key) const {
  return FirstPresetContaining(pressets, key);
}

void VibrationController::VibrationPresset::Reflect(engine::TypeBuilder<VibrationPresset>& type) {
  type.Field("key", &VibrationPresset::key)
      .Field("type", &VibrationPresset::type)
      .Field("delayMode", &VibrationPresset::delayMode)
      .Field("duration", &VibrationPresset::duration)
      .Field("delay", &VibrationPresset::delay)
      .Field("intensity", &VibrationPresset::intensity)
      .Field("sharpness", &VibrationPresset::sharpness);
}

void VibrationController::Reflect(engine::TypeBuilder<VibrationController>& type) {
  type.Field("pressets", &VibrationController::pressets)
      .Field("vibrationEnabled", &VibrationController::vibrationEnabled)
      .Method("PlayVibrationByKey", &VibrationController::PlayVibrationByKey)
      .Method("ChangeVibrationState", &VibrationController::ChangeVibrationState);
}

namespace {
// "Continous" is the registered name, spelled like the enumerator; whatever looks the mode up by
// name has to spell it the same way.
const engine::EnumRegistration<VibrationController::VibrationDelayMode> delayModeRegistration{
    "VibrationController.VibrationDelayMode",
    {{"Single", VibrationController::VibrationDelayMode::Single},
     {"Continous", VibrationController::VibrationDelayMode::Continous}}};
const engine::RecordRegistration<VibrationController::VibrationPresset> presetRegistration{
    "VibrationController.VibrationPresset"};
const engine::ComponentRegistration<VibrationController> registration{"VibrationController"};
}  // namespace

}  // namespace game
