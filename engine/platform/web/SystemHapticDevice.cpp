#include <emscripten.h>

#include "engine/platform/Haptics.h"

namespace engine {
namespace {

// The phone's motor through the page: navigator.vibrate takes only a length, so a knock's
// strength decides whether it buzzes at all. Browsers without it (iOS Safari) have no haptics.
EM_JS(int, BrowserCanVibrate, (), { return navigator.vibrate ? 1 : 0; });
EM_JS(void, BrowserVibrate, (unsigned milliseconds), { navigator.vibrate(milliseconds); });

class BrowserHapticDevice final : public HapticDevice {
 public:
  bool IsSupported() override { return supported_; }
  void Play(HapticType type) override { Buzz(KnockOf(type)); }
  void PlayContinuous(const ContinuousHaptic& haptic) override { Buzz(KnockOf(haptic)); }

 private:
  void Buzz(const HapticKnock& knock) {
    if (supported_ && knock.strength > 0.0f && knock.milliseconds > 0)
      BrowserVibrate(knock.milliseconds);
  }

  const bool supported_ = BrowserCanVibrate() != 0;
};

}  // namespace

std::unique_ptr<HapticDevice> MakeSystemHapticDevice() {
  return std::make_unique<BrowserHapticDevice>();
}

}  // namespace engine
