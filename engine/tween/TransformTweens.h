#pragma once

#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;

// Tweens of a transform, bound to the transform: destroying its object ends them.
namespace Tweens {

Tween Move(Transform& transform, const Vector3& to, float duration);
Tween LocalMove(Transform& transform, const Vector3& to, float duration);
// Moves one world coordinate only; the other two stay free for other motion meanwhile.
Tween MoveX(Transform& transform, float to, float duration);
Tween MoveY(Transform& transform, float to, float duration);
Tween MoveZ(Transform& transform, float to, float duration);
// Turns the world rotation to the Euler angles `to` (degrees) the shorter way round, so a yaw
// of 350 goes to 10 through 0, and 330 to 360 turns 30 degrees.
Tween Rotate(Transform& transform, const Vector3& to, float duration);
Tween Scale(Transform& transform, const Vector3& to, float duration);

}  // namespace Tweens
}  // namespace engine
