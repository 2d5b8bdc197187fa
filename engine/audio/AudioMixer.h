#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/core/EngineService.h"

namespace engine {

struct Voice;

// The engine's one audio output: an SDL device, opened when the first sound plays, whose
// callback mixes every registered voice on SDL's audio thread. The game thread changes voices
// only inside Locked(). Headless engines play on SDL's "dummy" driver unless SDL_AUDIODRIVER
// names one; when no device opens, sound falls back to the dummy driver so the game goes on.
class AudioMixer final : public EngineService {
 public:
  AudioMixer() = default;
  ~AudioMixer() override;

  void Add(Voice& voice);
  void Remove(Voice& voice);

  // Runs `change` with the audio thread held off the voices.
  template <typename Change>
  decltype(auto) Locked(Change change) {
    std::lock_guard lock(mutex_);
    return change();
  }

  // Opens the device on first use; a device that could not be opened is not tried again.
  void EnsureDevice();

  // Fills `out` with `frames` interleaved frames of every voice, summed and then limited under
  // Limiter::kCeiling; the device callback, and only ever called from one thread at a time.
  void Mix(float* out, std::size_t frames);

 private:
  bool InitAudio(const char* driver, bool overrideEnvironment);
  bool OpenDevice();

  std::mutex mutex_;
  std::vector<Voice*> voices_;
  Limiter limiter_;  // the audio thread's alone
  bool deviceTried_ = false;
  bool audioInitialised_ = false;
  std::uint32_t device_ = 0;
};

}  // namespace engine
