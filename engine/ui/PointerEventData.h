#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"

namespace engine {

// One pointer (a finger, or the mouse's left button, which presses as a finger) as the event
// system tells its handlers about it. Positions are screen pixels from the lower-left corner.
struct PointerEventData {
  int pointerId = 0;  // the touch's fingerId
  Vector2 position{0.0f};
  Vector2 delta{0.0f};  // since this pointer's previous event
  Vector2 pressPosition{0.0f};
  Ref<GameObject> pointerPress;  // the element that took the press
};

// One interface element under a raycast point.
struct RaycastResult {
  Ref<GameObject> gameObject;
};

}  // namespace engine
