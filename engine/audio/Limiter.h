#pragma once

#include <array>
#include <cstddef>

#include "engine/audio/MixFormat.h"

namespace engine {

// Keeps the sum of the voices under full scale without squaring its waves off, however many
// loud sounds meet. It looks kLookAheadFrames ahead: the gain starts down just before a loud
// frame goes out and has reached what that frame needs when it does, then comes back up over
// about a tenth of a second. A mix that stays under the ceiling passes sample for sample, only
// that moment late. Both channels share one gain, so a sound does not wander sideways.
class Limiter {
 public:
  static constexpr float kCeiling = 0.89f;             // about 1 dB under full scale
  static constexpr std::size_t kLookAheadFrames = 64;  // about 1.5 ms at kMixRate

  Limiter();

  // Limits `frames` interleaved frames in place; what comes out is what went in
  // kLookAheadFrames - 1 frames earlier.
  void Process(float* samples, std::size_t frames);

 private:
  float NextGain(float peak);

  // Rings of the last kLookAheadFrames frames, written at `next_`: the frames on their way out,
  // the gain each one asks for, and the smoothed gain after each.
  std::array<float, kLookAheadFrames * kMixChannels> delayed_{};
  std::array<float, kLookAheadFrames> wanted_;
  std::array<float, kLookAheadFrames> envelope_;
  std::size_t next_ = 0;
  float lastEnvelope_ = 1.0f;
};

}  // namespace engine
