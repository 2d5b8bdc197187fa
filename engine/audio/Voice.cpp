#include "engine/audio/Voice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixFormat.h"

namespace engine {

void Voice::Restart() {
  playing = clip != nullptr;
  paused = false;
  frame = 0;
}

void Voice::Stop() {
  playing = false;
  paused = false;
  frame = 0;
}

void Voice::MixInto(float* out, std::size_t frames) {
  if (!playing || paused) return;
  const std::size_t clipFrames = clip->frames();
  const float* samples = clip->samples().data();
  const int channels = clip->channels();
  std::size_t written = 0;
  while (playing && written < frames) {
    const std::size_t count = std::min(frames - written, clipFrames - frame);
    const float* from = samples + frame * channels;
    float* to = out + written * kMixChannels;
    // A mono clip's one sample goes to every channel of the mix.
    for (std::size_t f = 0; f < count; ++f)
      for (int c = 0; c < kMixChannels; ++c)
        to[f * kMixChannels + c] += from[f * channels + std::min(c, channels - 1)] * volume;
    written += count;
    frame += count;
    if (frame == clipFrames) {
      // An empty clip would loop without ever writing a frame.
      if (loop && clipFrames > 0)
        frame = 0;
      else
        Stop();
    }
  }
}

}  // namespace engine
