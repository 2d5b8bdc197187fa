#include "engine/core/Random.h"

#include <random>

#include "engine/core/RandomMapping.h"

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(5489u);
  return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) {
  Generator().seed(seed);
}

float Random::value() {
  // Dividing by the largest draw makes both 0 and 1 reachable.
  return static_cast<float>(static_cast<double>(Generator()()) /
                            static_cast<double>(std::mt19937::max()));
}

float Random::Range(float min, float max) {
  return min + (max - min) * value();
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The span of two ints always fits 32 unsigned bits, and so does the sum back.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  return static_cast<int>(static_cast<std::uint32_t>(min) + DrawBelow(Generator(), span));
}

}  // namespace engine
