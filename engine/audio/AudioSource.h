#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"

namespace engine {

class AudioMixer;
template <typename T>
class TypeBuilder;

// Plays one clip at a time through the engine's mixer. Play starts the clip from its beginning;
// Pause holds the place that UnPause resumes from; Stop rewinds. A clip without loop stops on
// its own at its end.
class AudioSource final : public Component {
 public:
  AudioSource();
  ~AudioSource() override;
  AudioSource(const AudioSource&) = delete;
  AudioSource& operator=(const AudioSource&) = delete;

  bool loop() const { return loop_; }
  // Takes effect at once, also for a clip that is playing.
  void loop(bool value);
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  // Another clip stops what was playing.
  void clip(std::shared_ptr<AudioClip> value);
  float volume() const { return volume_; }
  // Clamped to 0..1; takes effect at once.
  void volume(float value);

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  // Playing and not paused.
  bool isPlaying() const;

  static void Reflect(TypeBuilder<AudioSource>& type);

 private:
  // Copies the settings into the voice; the mixer's lock must be held.
  void ApplySettings();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  AudioMixer& mixer_;
  Voice voice_;
};

}  // namespace engine
