#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {
class FeedbackPlayer;
class Rigidbody;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DynamiteBox;

// One stick: thrown along the aim or steered at an obstacle, it explodes at its first touch of
// the world, blows up the enemy cars and obstacles near it, and then decides the level.
class Dynamite : public engine::Behaviour {
 public:
  void Initialize(DynamiteBox& box);
  void Throw(const engine::Vector3& direction);
  void ThrowToObject(const engine::Vector3& obstaclePosition);
  void Explode();

  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& other) override;

  bool exploded() const { return determine; }
  // How hard an ordinary throw launches this stick; the built-in player reads it off the stick in
  // the hand, as a player learns it from the first throws.
  float launchSpeed() const { return speed; }

  static void Reflect(engine::TypeBuilder<Dynamite>& type);

 private:
  void ZoomToObstacle();

  float speed = 10.0f;
  float explosionForce = 5.0f;
  engine::Ref<engine::FeedbackPlayer> _boomFeedbacks;
  engine::Ref<engine::FeedbackPlayer> _comboEffects;
  engine::Ref<engine::FeedbackPlayer> _obstacleEffects;
  engine::Vector2 detectionLayerRange{0.0f, 0.0f};
  int enemyMask = 0;
  engine::Ref<engine::Transform> particlesTransform;
  float timeToDestroy = 2.0f;
  float _speedWhenShotInObstacle = 1.0f;
  engine::Ref<DynamiteBox> _dynamiteBox;
  bool determine = false;
  bool _throwToObstacle = false;
  engine::Vector3 _obstaclePosition{0.0f};
  engine::Vector3 _calculatedDynamitePosition{0.0f};
  engine::Ref<engine::Rigidbody> rb;
};

}  // namespace game
