#pragma once

#include "engine/tween/Tween.h"

namespace engine {

class VirtualCamera;

// Moves a virtual camera's lens to `fieldOfView` degrees over `duration` seconds; the tween
// belongs to the camera.
Tween TweenFieldOfView(VirtualCamera& camera, float fieldOfView, float duration);

}  // namespace engine
