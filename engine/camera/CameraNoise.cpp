#include "engine/camera/CameraNoise.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"

namespace engine {
namespace {

// Two sines a channel at frequencies with no common period, each channel shifted on its own,
// so the wobble never visibly repeats and no two axes move together.
constexpr float kSecondHarmonic = 2.37f;
constexpr float kFirstShift[6] = {0.00f, 0.31f, 0.57f, 0.13f, 0.71f, 0.43f};
constexpr float kSecondShift[6] = {0.19f, 0.83f, 0.05f, 0.61f, 0.37f, 0.92f};

}  // namespace

float CameraNoise::Signal(int channel) const {
  // Only the fraction of a turn matters; taking it from the phase in double keeps the float
  // sine as fine after an hour of play as in the first second.
  const auto wave = [](double turns) {
    return Sin(2.0f * kPi * static_cast<float>(turns - std::floor(turns)));
  };
  return 0.6f * wave(phase_ + kFirstShift[channel]) +
         0.4f * wave(kSecondHarmonic * phase_ + kSecondShift[channel]);
}

Vector3 CameraNoise::positionOffset() const {
  return amplitudeGain_ * positionAmplitude_ * Vector3(Signal(0), Signal(1), Signal(2));
}

Quaternion CameraNoise::rotationOffset() const {
  return Euler(amplitudeGain_ * rotationAmplitude_ * Vector3(Signal(3), Signal(4), Signal(5)));
}

void CameraNoise::Update() {
  phase_ += static_cast<double>(Time::deltaTime()) * frequency_ * frequencyGain_;
}

void CameraNoise::Reflect(TypeBuilder<CameraNoise>& type) {
  type.Field("amplitudeGain", &CameraNoise::amplitudeGain_)
      .Field("frequencyGain", &CameraNoise::frequencyGain_)
      .Field("positionAmplitude", &CameraNoise::positionAmplitude_)
      .Field("rotationAmplitude", &CameraNoise::rotationAmplitude_)
      .Field("frequency", &CameraNoise::frequency_);
}

namespace {
const ComponentRegistration<CameraNoise> registration{"CameraNoise"};
}  // namespace

}  // namespace engine
