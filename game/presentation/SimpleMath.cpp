/*
 * Rescales a value to a range and samples sine and cosine waves from the fixed-step clock.
 */
#include "game/presentation/SimpleMath.h"

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"

namespace game::Utils {
namespace {

// At frequency 2 and fixedTime 0.25 the phase is pi / 2, where Sin returns its full amplitude and
// Cos about 0.
float WavePhase(float frequency) {
  return engine::Time::fixedTime() * engine::kPi * frequency;
}

}  // namespace

float SimpleMath::NormalizeFloat(float value, float min, float max) {
  // Between 10 and 20, a value of 15 gives 0.5 and 25 gives 1.5.
  return (value - min) / (max - min);
}

float SimpleMath::Sin(float frequency, float amplitude) {
  return engine::Sin(WavePhase(frequency)) * amplitude;
}

float SimpleMath::Cos(float frequency, float amplitude) {
  return engine::Cos(WavePhase(frequency)) * amplitude;
}

}  // namespace game::Utils
