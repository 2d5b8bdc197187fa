#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"

namespace engine {
namespace {

float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  const float half = degrees * kDeg2Rad * 0.5f;
  return Quaternion(Cos(half), glm::normalize(axis) * Sin(half));
}

Quaternion Euler(float x, float y, float z) {
  // Applied to a vector as y * (x * (z * v)): z first, then x, then y.
  return AngleAxis(y, Vectors::up) * AngleAxis(x, Vectors::right) * AngleAxis(z, Vectors::forward);
}

Quaternion Euler(const Vector3& degrees) {
  return Euler(degrees.x, degrees.y, degrees.z);
}

Vector3 EulerAngles(const Quaternion& q) {
  // Rotation matrix of y * x * z; m[col][row] in glm.
  const glm::mat3 m = glm::mat3_cast(q);
  const float sinX = Clamp(-m[2][1], -1.0f, 1.0f);
  const float x = Asin(sinX);
  float y;
  float z;
  if (std::fabs(sinX) < 0.9999f) {
    y = Atan2(m[2][0], m[2][2]);
    z = Atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put the whole turn about the vertical into y.
    y = Atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  const Vector3 f = glm::normalize(forward);
  Vector3 r = glm::cross(up, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vectors::right, f);
  if (glm::dot(r, r) < 1e-12f) r = glm::cross(Vectors::forward, f);
  r = glm::normalize(r);
  const Vector3 u = glm::cross(f, r);
  return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Clamp01(t));
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  // q and -q are the same rotation; the one nearer `a` is the shorter way round.
  const float dot = glm::dot(a, b);
  const Quaternion to = dot < 0.0f ? -b : b;
  const float cosine = std::fabs(dot);
  // Almost the same rotation: the sines below would vanish, and a straight mix is as good.
  if (cosine > 1.0f - std::numeric_limits<float>::epsilon()) return a * (1.0f - t) + to * t;
  const float angle = Acos(cosine);
  return (Sin((1.0f - t) * angle) * a + Sin(t * angle) * to) / Sin(angle);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
  return d > 1.0f - 1e-6f ? 0.0f : Acos(d) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
