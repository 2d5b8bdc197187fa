#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Vector.h"

namespace engine {

using Quaternion = glm::quat;

namespace Quaternions {
inline const Quaternion identity{1.0f, 0.0f, 0.0f, 0.0f};
}

// Left-handed, y up. Euler angles are degrees applied z first, then x, then y.
Quaternion Euler(const Vector3& degrees);
Quaternion Euler(float x, float y, float z);
// The inverse of Euler, each angle in [0, 360).
Vector3 EulerAngles(const Quaternion& rotation);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation whose forward (+z) is `forward` and whose up is as close to `up` as it can be.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0.0f, 1.0f, 0.0f));
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
// Slerp with t as it is, not kept to [0, 1]; the shorter way round.
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

}  // namespace engine
