#include "game/presentation/SimpleMath.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Mathf.h"

namespace game::Utils {
namespace {

float WavePhase(float frequency) {
  return engine::Time::fixedTime() * engine::kPi * frequency;
}

}  // namespace

float SimpleMath::NormalizeFloat(float value, float min, float max) {
  return (value - min) / (max - min);
}

float SimpleMath::Sin(float frequency, float amplitude) {
  return std::sin(WavePhase(frequency)) * amplitude;
}

float SimpleMath::Cos(float frequency, float amplitude) {
  return std::cos(WavePhase(frequency)) * amplitude;
}

}  // namespace game::Utils
