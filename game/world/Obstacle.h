#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"

namespace engine {
template <typename T>
class TypeBuilder;
class Collider;
}  // namespace engine

namespace game {

// A roadside object that dynamite can set off: it plays its collapse and, when set up to,
// throws and kills every enemy car inside its kill sphere, so one throw can end the chase.
class Obstacle : public engine::Behaviour {
 public:
  static constexpr float kBlastForce = 5000.0f;
  static constexpr float kBlastUpwardsModifier = 10.0f;

  engine::Ref<engine::Transform> target;  // what the indicator points at
  bool triggered = false;

  // Joins the obstacle finder of the scene, so the indicator can show this obstacle while it
  // can still be set off.
  void Start() override;

  void RunObstacleAnimation();
  void KillEnemysByObstacle(const std::vector<engine::Collider*>& enemys);
  // Test hook: sets the obstacle off as a blast would.
  void RunObstacleTest() { RunObstacleAnimation(); }

  static void Reflect(engine::TypeBuilder<Obstacle>& type);

 private:
  // Once set off the obstacle can never be set off again, so the indicator has nothing more to
  // show there, whenever its road piece comes round again.
  void LeaveFinder();

  engine::Ref<engine::FeedbackPlayer> obstacleAnimation;
  bool needToCheckEnemysByOverlapping = false;
  float overlappingRadius = 5.0f;
  engine::Ref<engine::Transform> overlappingTransform;
  int enemyMask = 0;
};

}  // namespace game
