#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

class CarMovement;
class Enemy;
class EnemyController;

// An enemy car: it swerves into a lane beside the centre line, straightens and gives chase,
// holding near the player's car by switching between a fast and a slow speed band. Blown up,
// it kills its crew, reports the kill once and leaves after a while. A fake car, staged beside
// an obstacle, swerves in the same way but never drives.
class EnemyCar : public engine::Behaviour {
 public:
  // Lanes lie this far from the centre line on either side.
  static constexpr float kLaneNear = 0.3f;
  static constexpr float kLaneFar = 6.2f;

  bool fakeEnemy = false;
  bool destroyed = false;
  float minimalDistance = 5.0f;
  bool changeSpeed = true;
  float timerToChangeSpeed = 3.0f;
  float currentTimeToChangeSpeed = 0.0f;

  void Initialize(bool toLeft, engine::Transform* playerTransform, EnemyController& controller,
                  bool _fakeEnemy = false, bool _fakeSide = false, bool carInitialPlace = false);
  void RemoveEnemy();

  void Update() override;

  const std::vector<engine::Ref<Enemy>>& crew() const { return _enemyList; }

  static void Reflect(engine::TypeBuilder<EnemyCar>& type);

 private:
  void SwerveIn(float laneZ, bool drives);

  engine::Ref<engine::FeedbackPlayer> carFeedback_BOOM;
  engine::Ref<engine::Transform> _playerTransform;
  engine::Ref<CarMovement> _carMovement;
  engine::Ref<EnemyController> _controller;
  std::vector<engine::Ref<Enemy>> _enemyList;
};

}  // namespace game
