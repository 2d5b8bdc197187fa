/*
 * Moves a transform along a set direction each frame while switched on.
 */
#include "game/world/CarMovement.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void CarMovement::Start() {
  // Content may name another transform to move; otherwise the component moves its own.
  if (!_carParentTransform) _carParentTransform = &transform();
}

void CarMovement::Update() {
  if (!_animate || !_carParentTransform) return;
  engine::Transform& car = *_carParentTransform;
  // The direction is not normalised, so its length scales the speed. At length 1, speed 12 over
  // 0.5 s covers 6 units.
  car.Translate(car.TransformDirection(_direction * _movementSpeed * engine::Time::deltaTime()));
}

void CarMovement::Reflect(engine::TypeBuilder<CarMovement>& type) {
  type.Field("_carParentTransform", &CarMovement::_carParentTransform)
      .Field("_direction", &CarMovement::_direction)
      .Field("_movementSpeed", &CarMovement::_movementSpeed)
      .Field("_animate", &CarMovement::_animate)
      .Method("SetAnimationState", &CarMovement::SetAnimationState);
}

namespace {
const engine::ComponentRegistration<CarMovement> registration{"CarMovement"};
}

}  // namespace game
