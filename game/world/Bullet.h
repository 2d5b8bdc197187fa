#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
template <typename T>
class TypeBuilder;
class Rigidbody;
}  // namespace engine

namespace game {

// A gunman's shot. For its first moments it steers at a point near the player's character,
// off by an aim error drawn once, then flies straight on at constant speed. It kills a
// character it meets (who ignores it while seated) and is stopped by a shield.
class Bullet : public engine::Behaviour {
 public:
  static constexpr float kHomingSeconds = 0.3f;
  static constexpr float kLifeSeconds = 10.0f;

  void Initialize();

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

  static void Reflect(engine::TypeBuilder<Bullet>& type);

 private:
  engine::Vector2 _horizontalOffset{0.0f};
  engine::Vector2 _verticalOffset{0.0f};
  float _bulletSpeed = 2.0f;
  engine::Ref<engine::Rigidbody> _bulletRb;
  engine::Vector3 _direction{0.0f};
  engine::Vector3 _randomOffset{0.0f};
  engine::Ref<engine::Transform> _playerTransform;
  bool _moveBullet = false;
  float _time = 0.0f;
};

}  // namespace game
