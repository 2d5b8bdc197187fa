/*
 * Builds tweens that move, turn or scale a transform. Each function wraps a getter and a setter
 * and hands them to To with the transform as target. The getter is read when the tween starts, not
 * when it is made, so a delayed tween sets out from wherever the transform is by then.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace engine::Tweens {
namespace {

// The setters below hold the transform by pointer: a tween touches it only after checking
// that it is still alive.
Tween MoveAxis(Transform& transform, int axis, float to, float duration) {
  Transform* t = &transform;
  return To<float>(
      transform, [t, axis] { return t->position()[axis]; },
      [t, axis](float value) {
        // Reads the whole position afresh on every step and replaces one coordinate. Keeping the
        // position from the start instead would make a MoveX and a MoveY running together undo
        // each other's progress.
        Vector3 position = t->position();
        position[axis] = value;
        t->position(position);
      },
      to, duration);
}

}  // namespace

Tween Move(Transform& transform, const Vector3& to, float duration) {
  Transform* t = &transform;
  return To<Vector3>(
      transform, [t] { return t->position(); }, [t](Vector3 value) { t->position(value); }, to,
      duration);
}

Tween LocalMove(Transform& transform, const Vector3& to, float duration) {
  Transform* t = &transform;
  // Works in the parent's space, so the motion follows a parent that moves meanwhile, whereas Move
  // heads for a fixed world point.
  return To<Vector3>(
      transform, [t] { return t->localPosition(); },
      [t](Vector3 value) { t->localPosition(value); }, to, duration);
}

Tween MoveX(Transform& transform, float to, float duration) {
  return MoveAxis(transform, 0, to, duration);
}

Tween MoveY(Transform& transform, float to, float duration) {
  return MoveAxis(transform, 1, to, duration);
}

Tween MoveZ(Transform& transform, float to, float duration) {
  return MoveAxis(transform, 2, to, duration);
}

Tween Rotate(Transform& transform, const Vector3& to, float duration) {
  Transform* t = &transform;
  // Interpolates quaternions, not angles, so whole turns are lost: from 0 to 360 degrees is the
  // same rotation and nothing turns.
  return To<Quaternion>(
      transform, [t] { return t->rotation(); }, [t](Quaternion value) { t->rotation(value); },
      Euler(to), duration);
}

Tween Scale(Transform& transform, const Vector3& to, float duration) {
  Transform* t = &transform;
  // Only the local scale is written; a parent's scale still applies on top.
  return To<Vector3>(
      transform, [t] { return t->localScale(); }, [t](Vector3 value) { t->localScale(value); }, to,
      duration);
}

}  // namespace engine::Tweens
