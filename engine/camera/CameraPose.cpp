/*
 * Mixes position and field of view linearly but rotation by slerp, so the turn keeps an even
 * speed.
 */
#include "engine/camera/CameraPose.h"

#include "engine/math/Mathf.h"

namespace engine {

CameraPose Blend(const CameraPose& from, const CameraPose& to, float t) {
  return {Lerp(from.position, to.position, t), Slerp(from.rotation, to.rotation, t),
          Lerp(from.fieldOfView, to.fieldOfView, t)};
}

}  // namespace engine
