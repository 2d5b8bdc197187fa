/*
 * Controls one voice in the mixer on behalf of a component. The component keeps its own settings
 * and copies them into the voice under the mixer's lock, as the audio thread reads the voice while
 * mixing. The voice is registered for the component's whole life, playing or not.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

AudioSource::AudioSource() : mixer_(Engine::Current().Service<AudioMixer>()) {
  mixer_.Add(voice_);
}

AudioSource::~AudioSource() {
  // Remove waits for a mix in progress, so the audio thread is done with the voice before it is
  // destroyed.
  mixer_.Remove(voice_);
}

void AudioSource::loop(bool value) {
  loop_ = value;
  mixer_.Locked([&] { ApplySettings(); });
}

void AudioSource::clip(std::shared_ptr<AudioClip> value) {
  // Setting the same clip again leaves it playing from where it is.
  if (value == clip_) return;
  clip_ = std::move(value);
  mixer_.Locked([&] {
    voice_.Stop();
    ApplySettings();
  });
}

void AudioSource::volume(float value) {
  volume_ = std::clamp(value, 0.0f, 1.0f);
  mixer_.Locked([&] { ApplySettings(); });
}

void AudioSource::Play() {
  mixer_.EnsureDevice();
  mixer_.Locked([&] {
    ApplySettings();
    voice_.Restart();
  });
}

void AudioSource::Pause() {
  // Pausing a source that is not playing leaves it unpaused.
  mixer_.Locked([&] { voice_.paused = voice_.playing; });
}

void AudioSource::UnPause() {
  mixer_.Locked([&] { voice_.paused = false; });
}

void AudioSource::Stop() {
  mixer_.Locked([&] { voice_.Stop(); });
}

bool AudioSource::isPlaying() const {
  return mixer_.Locked([&] { return voice_.playing && !voice_.paused; });
}

void AudioSource::ApplySettings() {
  voice_.clip = clip_;
  voice_.loop = loop_;
  voice_.volume = volume_;
}

void AudioSource::Reflect(TypeBuilder<AudioSource>& type) {
  type.Field("clip", &AudioSource::clip_)
      .Field("loop", &AudioSource::loop_)
      .Field("volume", &AudioSource::volume_);
}

namespace {
const ComponentRegistration<AudioSource> registration{"AudioSource"};
}

}  // namespace engine
