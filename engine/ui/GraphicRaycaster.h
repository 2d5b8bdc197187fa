#pragma once

#include <vector>

#include "engine/math/Vector.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Canvas;

// Appends to `results` every element of the root `canvases` whose graphic takes a pointer at
// `screenPoint`, topmost first: the reverse of draw order. Only raycast-target graphics,
// enabled, on active objects, and inside no canvas group that stops raycasts count.
void RaycastGraphics(std::vector<Canvas*> canvases, const Vector2& screenPoint,
                     std::vector<RaycastResult>& results);

}  // namespace engine
