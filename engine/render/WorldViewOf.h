#pragma once

#include "engine/render/DrawList.h"

namespace engine {

class Camera;

// The camera's view at a render resolution of `width` × `height` pixels, and the sun's view of
// the ground ahead of it, where the cars are.
WorldView WorldViewOf(const Camera& camera, int width, int height);

}  // namespace engine
