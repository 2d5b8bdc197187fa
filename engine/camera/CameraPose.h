#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Where a camera is, where it looks and how wide: what a virtual camera asks of the real one.
struct CameraPose {
  Vector3 position{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float fieldOfView = 60.0f;
};

// The pose `t` of the way from `from` to `to`, t in [0, 1].
CameraPose Blend(const CameraPose& from, const CameraPose& to, float t);

}  // namespace engine
