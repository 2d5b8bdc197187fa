/*
 * Owns the SDL audio device and mixes the registered voices into the buffers it asks for.
 * EnsureDevice tries the usual driver and then the dummy one; once a device is open, SDL's audio
 * thread calls FillFromMixer, which hands the buffer to Mix. The voice list and the voices'
 * contents are shared between threads under mutex_.
 */
#include "engine/audio/AudioMixer.h"

#include <SDL.h>

#include <algorithm>
#include <string>

#include "engine/audio/MixFormat.h"
#include "engine/audio/Voice.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace engine {
namespace {

constexpr const char* kDummyDriver = "dummy";

void FillFromMixer(void* mixer, Uint8* stream, int bytes) {
  // SDL counts in bytes, the mixer in frames: with two float channels a frame takes 8 bytes, so
  // 4096 bytes are 512 frames.
  const std::size_t frames = static_cast<std::size_t>(bytes) / (sizeof(float) * kMixChannels);
  static_cast<AudioMixer*>(mixer)->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioMixer::~AudioMixer() {
  // Closing the device first ends the callbacks, which use the mutex, the voices and the limiter
  // destroyed after this body.
  if (device_) SDL_CloseAudioDevice(device_);
  if (audioInitialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioMixer::Add(Voice& voice) {
  Locked([&] { voices_.push_back(&voice); });
}

void AudioMixer::Remove(Voice& voice) {
  Locked([&] { std::erase(voices_, &voice); });
}

void AudioMixer::EnsureDevice() {
  if (deviceTried_) return;
  deviceTried_ = true;
  // Without a window nobody listens: the dummy driver keeps time without a sound card.
  const bool dummy = IsHeadless() && !SDL_getenv("SDL_AUDIODRIVER");
  if (InitAudio(dummy ? kDummyDriver : nullptr, false) && OpenDevice()) return;
  Log::Info(std::string("AUDIO -> no audio device (") + SDL_GetError() +
            "), playing on the dummy driver");
  if (InitAudio(kDummyDriver, true) && OpenDevice()) return;
  Log::Error(std::string("AUDIO ERROR -> EnsureDevice -> ") + SDL_GetError());
}

bool AudioMixer::InitAudio(const char* driver, bool overrideEnvironment) {
  if (audioInitialised_) {
    // SDL chooses its driver when the subsystem starts, so switching to the dummy driver needs a
    // full restart of it.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioInitialised_ = false;
  }
  // SDL reads the driver from this hint; at normal priority SDL_AUDIODRIVER still wins.
  if (driver)
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver,
                            overrideEnvironment ? SDL_HINT_OVERRIDE : SDL_HINT_NORMAL);
  audioInitialised_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  return audioInitialised_;
}

bool AudioMixer::OpenDevice() {
  SDL_AudioSpec wanted{};
  wanted.freq = kMixRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = kMixChannels;
  wanted.samples = kMixBufferFrames;
  wanted.callback = FillFromMixer;
  wanted.userdata = this;
  // No changes allowed: SDL converts to whatever the hardware wants, the mixer stays simple.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  // SDL opens a device paused; no callback comes until this call.
  if (device_) SDL_PauseAudioDevice(device_, 0);
  return device_ != 0;
}

void AudioMixer::Mix(float* out, std::size_t frames) {
  const std::size_t count = frames * kMixChannels;
  std::fill(out, out + count, 0.0f);
  {
    std::lock_guard lock(mutex_);
    for (Voice* voice : voices_) voice->MixInto(out, frames);
  }
  // Runs on the sum of all voices, and outside the lock because the game thread does not touch the
  // limiter.
  limiter_.Process(out, frames);
}

}  // namespace engine
