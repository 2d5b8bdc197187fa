/*
 * Turns a trail's recorded points into quads that face the eye. The walk goes from the newest
 * point back, one quad for a pair of neighbours, and ends at the trail's time. Width and colour
 * depend on age alone, so neighbouring quads agree on both at the point they share.
 */
#include "engine/render/TrailStrip.h"

#include <algorithm>

#include "engine/math/Mathf.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

// Below this the path points at the eye too squarely for a side to be found.
constexpr float kEndOnSine = 1e-4f;

struct TrailEnd {
  Vector3 position;
  float age;  // 0 at the object, the trail's time at its tail
};

}  // namespace

std::vector<TrailQuad> TrailStrip(const TrailRenderer& trail, const Vector3& eye) {
  std::vector<TrailQuad> quads;
  const auto& points = trail.points();
  // Keeps the divisions by time finite when the trail's time is 0.
  const float time = std::max(trail.time(), 1e-4f);
  const auto ageOf = [&](std::size_t i) {
    return static_cast<float>(trail.clock() - points[i].birth);
  };
  const auto widthAt = [&](float age) {
    return Lerp(trail.startWidth(), trail.endWidth(), age / time) * 0.5f;
  };
  const auto colorAt = [&](float age) {
    return LerpColor(trail.startColor(), trail.endColor(), age / time);
  };
  // Runs from the last index down to 1, so fewer than two points give no quads.
  for (std::size_t i = points.size(); i-- > 1;) {
    TrailEnd newer{points[i].position, ageOf(i)};
    if (newer.age >= time) break;
    TrailEnd older{points[i - 1].position, ageOf(i - 1)};
    if (older.age > time) {
      // With a time of 0.2 and ages 0.15 and 0.25, cut is 0.5 and the tail ends halfway.
      const float cut = (time - newer.age) / (older.age - newer.age);
      older = {LerpUnclamped(newer.position, older.position, cut), time};
    }
    const Vector3 along = older.position - newer.position;
    const Vector3 toEye = eye - (newer.position + older.position) * 0.5f;
    const Vector3 side = glm::cross(along, toEye);
    const float sideLength = glm::length(side);
    // Scaled by both lengths, the test is on the sine alone; two points in one place also stop
    // here, before the division.
    if (sideLength <= kEndOnSine * glm::length(along) * glm::length(toEye)) continue;
    const Vector3 across = side / sideLength;
    const Vector3 newerHalf = across * widthAt(newer.age), olderHalf = across * widthAt(older.age);
    const Color newerColor = colorAt(newer.age), olderColor = colorAt(older.age);
    quads.push_back({{newer.position - newerHalf, newer.position + newerHalf,
                      older.position + olderHalf, older.position - olderHalf},
                     {newerColor, newerColor, olderColor, olderColor}});
  }
  return quads;
}

}  // namespace engine
