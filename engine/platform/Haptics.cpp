/*
 * Reduces haptic requests to a motor strength and length, and passes the engine's haptic calls on
 * to one replaceable device. The two KnockOf overloads are pure conversions that touch no device.
 * The Haptics methods reach the hardware through device(), which keeps whatever UseDevice supplied
 * and otherwise creates the system's device at the first call that needs one.
 */
#include "engine/platform/Haptics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/TypeBuilder.h"

namespace engine {
namespace {

const EnumRegistration<HapticType> registration{"HapticType",
                                                {{"Selection", HapticType::Selection},
                                                 {"Success", HapticType::Success},
                                                 {"Warning", HapticType::Warning},
                                                 {"Failure", HapticType::Failure},
                                                 {"LightImpact", HapticType::LightImpact},
                                                 {"MediumImpact", HapticType::MediumImpact},
                                                 {"HeavyImpact", HapticType::HeavyImpact},
                                                 {"RigidImpact", HapticType::RigidImpact},
                                                 {"SoftImpact", HapticType::SoftImpact},
                                                 {"None", HapticType::None}}};

}  // namespace

HapticKnock KnockOf(HapticType type) {
  // In the order of HapticType. Impacts are one knock of their weight; notifications last a
  // little longer so they read as a message rather than a hit.
  constexpr std::array<HapticKnock, 10> kKnocks{{
      {0.25f, 15},  // Selection
      {0.5f, 60},   // Success
      {0.7f, 80},   // Warning
      {0.9f, 120},  // Failure
      {0.35f, 25},  // LightImpact
      {0.6f, 35},   // MediumImpact
      {1.0f, 50},   // HeavyImpact
      {0.8f, 20},   // RigidImpact
      {0.5f, 45},   // SoftImpact
      {0.0f, 0},    // None
  }};
  // The enumerator's value is the index and is not range checked, so a new type needs its row at
  // the same position. HeavyImpact is 6 and gives strength 1.0 for 50 ms.
  return kKnocks[static_cast<std::size_t>(type)];
}

HapticKnock KnockOf(const ContinuousHaptic& haptic) {
  // A negative duration becomes zero here, since the unsigned millisecond count would wrap it to a
  // huge one.
  const float seconds = std::max(haptic.duration, 0.0f);
  // A duration of 0.25 seconds gives 250 ms. Sharpness has no part in a knock.
  return {std::clamp(haptic.intensity, 0.0f, 1.0f),
          static_cast<std::uint32_t>(std::lround(seconds * 1000.0f))};
}

std::string_view HapticTypeName(HapticType type) {
  for (const auto& [name, value] : TypeOf<HapticType>()->enumValues) {
    if (value == static_cast<int>(type)) return name;
  }
  // A value that was not registered has an empty name.
  return {};
}

bool Haptics::IsSupported() {
  return device().IsSupported();
}

void Haptics::Play(HapticType type) {
  device().Play(type);
}

void Haptics::PlayContinuous(const ContinuousHaptic& haptic) {
  device().PlayContinuous(haptic);
}

void Haptics::UseDevice(std::unique_ptr<HapticDevice> device) {
  device_ = std::move(device);
}

HapticDevice& Haptics::device() {
  // Passing null to UseDevice also leads here, so the next call goes back to the system's device.
  if (!device_) device_ = MakeSystemHapticDevice();
  return *device_;
}

}  // namespace engine
