/*
 * Keeps a list of obstacles and, each fixed step, decides which one the indicator points at. Two
 * signals and the scan in Start feed the list; FixedUpdate lets Search lower a running minimum and
 * switches the indicator when the result changes. That minimum and its index last from step to
 * step while an obstacle is shown and are reset otherwise.
 */
#include "game/ui/ObstacleFinder.h"

#include <algorithm>

#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "game/ui/UIIndicator.h"
#include "game/world/Obstacle.h"

namespace game {

void ObstacleFinder::Awake() {
  _appeared = Obstacle::Appeared().Connect([this](Obstacle& obstacle) { Register(obstacle); });
  _setOff = Obstacle::SetOff().Connect([this](const Obstacle& obstacle) { Withdraw(obstacle); });
}

void ObstacleFinder::Start() {
  obstacles.clear();
  for (Obstacle* obstacle : engine::FindObjectsOfType<Obstacle>()) Register(*obstacle);
}

void ObstacleFinder::Register(Obstacle& obstacle) {
  const engine::Ref<Obstacle> ref(obstacle);
  if (std::find(obstacles.begin(), obstacles.end(), ref) == obstacles.end())
    obstacles.push_back(ref);
}

void ObstacleFinder::Withdraw(const Obstacle& obstacle) {
  for (engine::Ref<Obstacle>& watched : obstacles)
    if (watched.Get() == &obstacle) watched = nullptr;
}

float ObstacleFinder::DistanceTo(const Obstacle& obstacle) const {
  const engine::Transform& point = obstacle.target ? *obstacle.target : obstacle.transform();
  return glm::distance(_playerTransform->position(), point.position());
}

// Compares with the smallest distance seen so far, not with the shown obstacle's distance now: if
// that was 12 and the player has backed off to 18, another at 15 changes nothing and one at 11
// takes over. On a tie the earlier place stays.
void ObstacleFinder::Search() {
  for (int i = 0; i < static_cast<int>(obstacles.size()); ++i) {
    const Obstacle* obstacle = obstacles[i].Get();
    if (!obstacle) continue;
    const float distance = DistanceTo(*obstacle);
    if (distance < minimumDistance) {
      minimumDistance = distance;
      minimumIndex = i;
    }
  }
}

void ObstacleFinder::FixedUpdate() {
  if (!_playerTransform) return;
  Search();
  // A withdrawn obstacle leaves null in its place, so it falls through to the reset like one out
  // of range.
  Obstacle* tracked = minimumIndex >= 0 ? obstacles[minimumIndex].Get() : nullptr;
  if (tracked) {
    if (DistanceTo(*tracked) <= minimumDistanceToShowIndicator) {
      if (minimumObstacle.Get() != tracked) {
        engine::Log::Info("SHOW INDICATOR");
        minimumObstacle = tracked;
        if (_obstacleIndicator)
          _obstacleIndicator->ChangeIndicatorState(tracked->target.Get(), true);
      }
      return;
    }
  }
  // Lets the next step measure afresh: with an old minimum of 12 kept, an obstacle at 15 could not
  // be picked.
  minimumDistance = std::numeric_limits<float>::infinity();
  minimumIndex = -1;
  if (Obstacle* shown = minimumObstacle.Get()) {
    engine::Log::Info("Remove Indicator");
    if (_obstacleIndicator) _obstacleIndicator->ChangeIndicatorState(shown->target.Get(), false);
    minimumObstacle = nullptr;
  }
}

void ObstacleFinder::Reflect(engine::TypeBuilder<ObstacleFinder>& type) {
  type.Field("_obstacleIndicator", &ObstacleFinder::_obstacleIndicator)
      .Field("_playerTransform", &ObstacleFinder::_playerTransform)
      .Field("minimumDistanceToShowIndicator", &ObstacleFinder::minimumDistanceToShowIndicator);
}

namespace {
const engine::ComponentRegistration<ObstacleFinder> registration{"ObstacleFinder"};
}

}  // namespace game
