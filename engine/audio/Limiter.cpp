#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/math/Trig.h"

namespace engine {
namespace {

// How far the gain climbs back towards the one asked for in each frame: a tenth of a second's
// time constant, slow enough that the limiting of a blast does not flutter with its waves.
const float kReleaseStep = 1.0f - Exp(-1.0f / (0.1f * kMixRate));

}  // namespace

Limiter::Limiter() {
  wanted_.fill(1.0f);
  envelope_.fill(1.0f);
}

float Limiter::NextGain(float peak) {
  wanted_[next_] = peak > kCeiling ? kCeiling / peak : 1.0f;
  // The lowest gain any frame still in the ring asks for, reached at once and left slowly...
  const float held = *std::min_element(wanted_.begin(), wanted_.end());
  float envelope = held;
  if (held > lastEnvelope_) {
    const float climbed = lastEnvelope_ + (held - lastEnvelope_) * kReleaseStep;
    // Near the top the steps get too small for a float to show: there the climb is over, or the
    // gain would stay a rounding short of 1 and never pass a quiet mix untouched again.
    if (climbed > lastEnvelope_) envelope = climbed;
  }
  envelope_[next_] = lastEnvelope_ = envelope;
  // ...then averaged over the ring, which turns each step into a ramp as long as the look-ahead.
  // Every value averaged for the frame going out lies at or below the gain that frame asked for,
  // so it leaves at or under the ceiling.
  return std::accumulate(envelope_.begin(), envelope_.end(), 0.0f) /
         static_cast<float>(kLookAheadFrames);
}

void Limiter::Process(float* samples, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = samples + f * kMixChannels;
    float peak = 0.0f;
    for (int c = 0; c < kMixChannels; ++c) peak = std::max(peak, std::abs(frame[c]));
    const float gain = NextGain(peak);
    // The oldest frame of the ring goes out, the new one takes its place in the next step.
    float* in = delayed_.data() + next_ * kMixChannels;
    std::copy(frame, frame + kMixChannels, in);
    next_ = (next_ + 1) % kLookAheadFrames;
    const float* out = delayed_.data() + next_ * kMixChannels;
    for (int c = 0; c < kMixChannels; ++c) frame[c] = out[c] * gain;
  }
}

}  // namespace engine
