/*
 * Blends two colours channel by channel, alpha included, with t clamped once for all four.
 */
#include "engine/math/Color.h"

#include "engine/math/Mathf.h"

namespace engine {

Color LerpColor(const Color& a, const Color& b, float t) {
  const float c = Clamp01(t);
  return {LerpUnclamped(a.r, b.r, c), LerpUnclamped(a.g, b.g, c), LerpUnclamped(a.b, b.b, c),
          LerpUnclamped(a.a, b.a, c)};
}

}  // namespace engine
