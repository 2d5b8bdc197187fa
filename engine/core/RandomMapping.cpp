/*
 * Maps raw 32-bit generator draws to whole numbers below a span and to floats.
 */
#include "engine/core/RandomMapping.h"

#include <cmath>

namespace engine {

std::uint32_t DrawBelow(std::mt19937& bits, std::uint32_t span) {
  std::uint64_t product = std::uint64_t{static_cast<std::uint32_t>(bits())} * span;
  auto low = static_cast<std::uint32_t>(product);
  // The threshold is a remainder of span and so below it; a low half of at least span needs no
  // division. For span 6 the threshold is 4.
  if (low < span) {
    // 2^32 mod span: that many low halves would give some results one extra time.
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = std::uint64_t{static_cast<std::uint32_t>(bits())} * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<std::uint32_t>(product >> 32);
}

float UnitFromDraw(std::uint32_t draw) {
  constexpr float kTwoToThe32 = 4294967296.0f;
  const float unit = static_cast<float>(draw) / kTwoToThe32;
  // Draws from 4294967168 up round to 2^32 as floats, which would give exactly 1.
  return unit < 1.0f ? unit : std::nextafter(1.0f, 0.0f);
}

float DrawUnit(std::mt19937& bits) {
  return UnitFromDraw(static_cast<std::uint32_t>(bits()));
}

float DrawBetween(std::mt19937& bits, float min, float max) {
  return DrawUnit(bits) * (max - min) + min;
}

}  // namespace engine
