#include <SDL.h>

#include "engine/platform/Haptics.h"

namespace engine {
namespace {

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
  void Play(HapticType type) override { Rumble(KnockOf(type)); }
  void PlayContinuous(const ContinuousHaptic& haptic) override { Rumble(KnockOf(haptic)); }

 private:
  void Rumble(const HapticKnock& knock) {
    if (haptic_ && knock.strength > 0.0f && knock.milliseconds > 0)
      SDL_HapticRumblePlay(haptic_, knock.strength, knock.milliseconds);
  }

  bool initialised_ = false;
  SDL_Haptic* haptic_ = nullptr;
};

}  // namespace

std::unique_ptr<HapticDevice> MakeSystemHapticDevice() {
  return std::make_unique<SdlHapticDevice>();
}

}  // namespace engine
