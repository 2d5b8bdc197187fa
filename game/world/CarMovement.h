#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Drives a car forward, the player's and every enemy's: while switched on it moves the car
// along a fixed direction of its own axes at a set speed, in scaled time. Other parts only
// switch it, read the switch or change the speed.
class CarMovement : public engine::Behaviour {
 public:
  // Written directly by enemy cars and braked by the HUD.
  float _movementSpeed = 1.0f;

  bool Animate() const { return _animate; }
  void Animate(bool value) { _animate = value; }
  // For interface bindings.
  void SetAnimationState() { _animate = !_animate; }

  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<CarMovement>& type);

 private:
  engine::Ref<engine::Transform> _carParentTransform;
  engine::Vector3 _direction = engine::Vectors::forward;
  bool _animate = false;
};

}  // namespace game
