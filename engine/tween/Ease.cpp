/*
 * Turns linear progress into eased progress. Evaluate pins both ends, then picks a curve; only a
 * few base shapes are written out, and the other forms come from mirroring them through InFromOut
 * and InOut.
 */
#include "engine/tween/Ease.h"

#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"

namespace engine {
namespace {

// Makes InBack dip to about -0.1 near t = 0.42 before it rises.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kElasticPeriod = 0.3f;

// Four arcs of one parabola, each shifted so that it meets the next at height 1: at t = 1/2.75 the
// first gives 1, and the second gives 0.25 + 0.75.
float OutBounce(float t) {
  constexpr float n = 7.5625f;
  constexpr float d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float OutElastic(float t) {
  // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 1 - 1 = 0.
  return Pow(2.0f, -10.0f * t) * Sin((t - kElasticPeriod / 4.0f) * (2.0f * kPi) / kElasticPeriod) +
         1.0f;
}

float InBack(float t) {
  return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

// The in-out form of an ease from its "in" form: the first half speeds up, the second half
// mirrors it.
template <typename In>
float InOut(float t, In in) {
  // With InQuad, 0.25 gives 0.125 and 0.75 gives 0.875; the halves meet at 0.5.
  return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

// The "in" form of an ease from its "out" form, by symmetry.
template <typename Out>
float InFromOut(float t, Out out) {
  // The flip undoes itself, so Evaluate also passes "in" forms here to get "out" forms: InQuad at
  // 0.25 becomes 1 - 0.75 * 0.75 = 0.4375.
  return 1.0f - out(1.0f - t);
}

float InQuad(float t) {
  return t * t;
}
float InCubic(float t) {
  return t * t * t;
}
float InSine(float t) {
  return 1.0f - Cos(t * kPi * 0.5f);
}
float InElastic(float t) {
  return InFromOut(t, OutElastic);
}
float InBounce(float t) {
  return InFromOut(t, OutBounce);
}

}  // namespace

float Evaluate(Ease ease, float t) {
  // Pinned because a formula may miss its end: OutElastic at 1 works out to about 1.0005.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InQuad:
      return InQuad(t);
    case Ease::OutQuad:
      return InFromOut(t, InQuad);
    case Ease::InOutQuad:
      return InOut(t, InQuad);
    case Ease::InCubic:
      return InCubic(t);
    case Ease::OutCubic:
      return InFromOut(t, InCubic);
    case Ease::InOutCubic:
      return InOut(t, InCubic);
    case Ease::InSine:
      return InSine(t);
    case Ease::OutSine:
      return InFromOut(t, InSine);
    case Ease::InOutSine:
      return InOut(t, InSine);
    case Ease::InBack:
      return InBack(t);
    case Ease::OutBack:
      return InFromOut(t, InBack);
    case Ease::InOutBack:
      return InOut(t, InBack);
    case Ease::InElastic:
      return InElastic(t);
    case Ease::OutElastic:
      return OutElastic(t);
    case Ease::InOutElastic:
      return InOut(t, InElastic);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      return InOut(t, InBounce);
  }
  // Reached only by a value that is none of the enumerators; it eases linearly.
  return t;
}

}  // namespace engine
