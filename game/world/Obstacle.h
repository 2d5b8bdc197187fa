#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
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

  // An obstacle that can still be set off has started; one has been set off. The indicator's
  // finder keeps its watch by these, so the road never needs to know the interface.
  static engine::Signal<Obstacle&>& Appeared();
  static engine::Signal<const Obstacle&>& SetOff();

  // Announces the obstacle, so the indicator can show it while it can still be set off.
  void Start() override;

  void RunObstacleAnimation();
  void KillEnemysByObstacle(const std::vector<engine::Collider*>& enemys);
  // Test hook: sets the obstacle off as a blast would.
  void RunObstacleTest() { RunObstacleAnimation(); }

  static void Reflect(engine::TypeBuilder<Obstacle>& type);

 private:
  engine::Ref<engine::FeedbackPlayer> obstacleAnimation;
  bool needToCheckEnemysByOverlapping = false;
  float overlappingRadius = 5.0f;
  engine::Ref<engine::Transform> overlappingTransform;
  int enemyMask = 0;
};

}  // namespace game
