#pragma once

#include <string_view>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector.h"

namespace engine {

// The current engine's touches, mouse, keys and named axes, as they stand in this frame.
// Positions are screen pixels from the lower-left corner. Mouse buttons: 1 right, 2 middle; the
// left one, 0, is the player's finger and reads as a touch, never as a held button (see
// InputService::kFingerButton).
class Input {
 public:
  static int touchCount();
  // Touches are in the order their fingers went down. An index out of range logs an error and
  // reads as a default touch.
  static Touch GetTouch(int index);

  static Vector2 mousePosition();
  static bool GetMouseButton(int button);      // held
  static bool GetMouseButtonDown(int button);  // went down in this frame
  static bool GetMouseButtonUp(int button);    // went up in this frame

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // "Mouse X", "Mouse Y", "Horizontal" or "Vertical"; see InputService::GetAxis.
  static float GetAxis(std::string_view axisName);
};

}  // namespace engine
