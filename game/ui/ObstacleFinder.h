#pragma once

#include <limits>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

class Obstacle;
class UIIndicator;

// Watches for the obstacle nearest to the player and shows the on-screen indicator over it
// while it is close enough. Another obstacle takes over only when it comes closer than the
// nearest distance seen to the one shown.
class ObstacleFinder : public engine::Behaviour {
 public:
  std::vector<engine::Ref<Obstacle>> obstacles;
  float minimumDistanceToShowIndicator = 20.0f;
  float minimumDistance = std::numeric_limits<float>::infinity();
  int minimumIndex = -1;
  engine::Ref<Obstacle> minimumObstacle;

  // Starts from the obstacles already in the scene; later ones join as they start.
  void Awake() override;
  void Start() override;
  void FixedUpdate() override;

  // Adds an obstacle once; a second registration changes nothing.
  void Register(Obstacle& obstacle);
  // Takes an obstacle that has been set off out of the watch. Its place is emptied rather than
  // taken out, so the index of the obstacle shown still points where it did; the watch skips an
  // empty place as it does a destroyed obstacle's.
  void Withdraw(const Obstacle& obstacle);

  static void Reflect(engine::TypeBuilder<ObstacleFinder>& type);

 private:
  float DistanceTo(const Obstacle& obstacle) const;
  void Search();

  engine::Ref<UIIndicator> _obstacleIndicator;
  engine::Ref<engine::Transform> _playerTransform;
  engine::SignalConnection _appeared;
  engine::SignalConnection _setOff;
};

}  // namespace game
