#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/EngineService.h"

namespace engine {

// The short haptics a device can play, in the order of their stored values.
enum class HapticType : std::int32_t {
  Selection,
  Success,
  Warning,
  Failure,
  LightImpact,
  MediumImpact,
  HeavyImpact,
  RigidImpact,
  SoftImpact,
  None,
};

// The type's name as content writes it, e.g. "LightImpact".
std::string_view HapticTypeName(HapticType type);

// A haptic held for a while: intensity and sharpness from 0 to 1, duration in seconds.
struct ContinuousHaptic {
  float intensity = 1.0f;
  float sharpness = 0.5f;
  float duration = 0.0f;
};

// One buzz of the motor: its strength from 0 to 1 and how long it lasts.
struct HapticKnock {
  float strength;
  std::uint32_t milliseconds;
};
HapticKnock KnockOf(HapticType type);
HapticKnock KnockOf(const ContinuousHaptic& haptic);

// What actually vibrates. The engine uses the system's own; tests may put another in its place.
class HapticDevice {
 public:
  virtual ~HapticDevice() = default;
  virtual bool IsSupported() = 0;
  virtual void Play(HapticType type) = 0;
  virtual void PlayContinuous(const ContinuousHaptic& haptic) = 0;
};

// The system's own: on the desktop the first SDL haptic device, in the browser the phone's
// vibration motor (navigator.vibrate).
std::unique_ptr<HapticDevice> MakeSystemHapticDevice();

// The running engine's haptics. The device is looked for on first use; a device without
// haptics plays nothing.
class Haptics final : public EngineService {
 public:
  bool IsSupported();
  void Play(HapticType type);
  void PlayContinuous(const ContinuousHaptic& haptic);

  void UseDevice(std::unique_ptr<HapticDevice> device);

 private:
  HapticDevice& device();

  std::unique_ptr<HapticDevice> device_;
};

}  // namespace engine
