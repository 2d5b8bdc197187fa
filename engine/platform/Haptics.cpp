#include "engine/platform/Haptics.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/TypeBuilder.h"

namespace engine {
namespace {

struct Knock {
  float strength;  // 0..1 of the motor
  Uint32 milliseconds;
};

// In the order of HapticType. Impacts are one knock of their weight; notifications last a
// little longer so they read as a message rather than a hit.
constexpr std::array<Knock, 10> kKnocks{{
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

// The first haptic device SDL finds, played through its simple rumble. A rumble motor has one
// strength, so sharpness has nothing to shape here.
class SdlHapticDevice final : public HapticDevice {
 public:
  SdlHapticDevice() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    initialised_ = true;
    if (SDL_NumHaptics() <= 0) return;
    haptic_ = SDL_HapticOpen(0);
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
      SDL_HapticClose(haptic_);
      haptic_ = nullptr;
    }
  }
  ~SdlHapticDevice() override {
    if (haptic_) SDL_HapticClose(haptic_);
    if (initialised_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
  }
  SdlHapticDevice(const SdlHapticDevice&) = delete;
  SdlHapticDevice& operator=(const SdlHapticDevice&) = delete;

  bool IsSupported() override { return haptic_ != nullptr; }

  void Play(HapticType type) override {
    const Knock& knock = kKnocks[static_cast<std::size_t>(type)];
    Rumble(knock.strength, knock.milliseconds);
  }

  void PlayContinuous(const ContinuousHaptic& haptic) override {
    const float seconds = std::max(haptic.duration, 0.0f);
    Rumble(std::clamp(haptic.intensity, 0.0f, 1.0f),
           static_cast<Uint32>(std::lround(seconds * 1000.0f)));
  }

 private:
  void Rumble(float strength, Uint32 milliseconds) {
    if (haptic_ && strength > 0.0f && milliseconds > 0)
      SDL_HapticRumblePlay(haptic_, strength, milliseconds);
  }

  bool initialised_ = false;
  SDL_Haptic* haptic_ = nullptr;
};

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

std::string_view HapticTypeName(HapticType type) {
  for (const auto& [name, value] : TypeOf<HapticType>()->enumValues) {
    if (value == static_cast<int>(type)) return name;
  }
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
  if (!device_) device_ = std::make_unique<SdlHapticDevice>();
  return *device_;
}

}  // namespace engine
