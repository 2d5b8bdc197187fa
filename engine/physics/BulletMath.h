#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Bullet and the engine share axes and the quaternion convention, so values carry over as they
// are.
inline btVector3 ToBullet(const Vector3& v) {
  return btVector3(v.x, v.y, v.z);
}
inline btQuaternion ToBullet(const Quaternion& q) {
  return btQuaternion(q.x, q.y, q.z, q.w);
}
inline Vector3 FromBullet(const btVector3& v) {
  return Vector3(v.x(), v.y(), v.z());
}
inline Quaternion FromBullet(const btQuaternion& q) {
  return Quaternion(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
