#pragma once

#include <cstddef>
#include <memory>

namespace engine {

class AudioClip;

// The playback state of one audio source as the mixer sees it. The mixer's lock guards every
// member: the game thread changes them, the audio thread advances them.
struct Voice {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playing = false;  // started, and neither stopped nor run off the end of its clip
  bool paused = false;
  std::size_t frame = 0;  // the next frame of the clip to mix

  void Restart();
  void Stop();
  // Adds the next `frames` frames of this voice into `out` and moves on; a clip that ends
  // without loop stops the voice.
  void MixInto(float* out, std::size_t frames);
};

}  // namespace engine
