#include "game/autoplay/ThrowSolver.h"

#include <cmath>

namespace game {
namespace {

// The stick's own speed along the road, as a share of its throwing speed.
constexpr float kAlongRoadShare = 0.1f;
constexpr float kLiftShare = 0.25f;
// Aims steeper than this sideways or up leave no room for the backward part of the ray.
constexpr float kMostSideAndUp = 0.97f;

}  // namespace

std::optional<engine::Vector3> SolveThrow(const ThrowModel& model, const engine::Vector3& release,
                                          const ChaserSighting& chaser, float hitHeight) {
  const float closing = chaser.speed - kAlongRoadShare * model.stickSpeed;
  const float gap = release.x - chaser.position.x;
  if (closing <= 0.0f || gap <= 0.0f) return std::nullopt;
  const float t = gap / closing;
  const float side = (chaser.position.z - release.z) / (t * model.stickSpeed);
  const float rise =
      (hitHeight - release.y + 0.5f * model.gravity * t * t) / (t * model.stickSpeed) - kLiftShare;
  const float sideAndUp = side * side + rise * rise;
  if (sideAndUp > kMostSideAndUp * kMostSideAndUp) return std::nullopt;
  return engine::Vector3(-std::sqrt(1.0f - sideAndUp), rise, side);
}

}  // namespace game
