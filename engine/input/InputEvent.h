#pragma once

#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace engine {

enum class InputEventType {
  FingerDown,
  FingerMove,
  FingerUp,
  TouchesCanceled,  // the application lost the player's attention: every finger is withdrawn
  MouseMove,
  MouseButtonDown,
  MouseButtonUp,
  KeyDown,
  KeyUp,
};

// One thing the player did, as the platform reports it, with positions already in screen
// pixels from the lower-left corner.
struct InputEvent {
  InputEventType type = InputEventType::MouseMove;
  std::int64_t finger = 0;  // the device's name for the finger, for finger events
  Vector2 position{0.0f};   // finger and mouse events
  int button = 0;           // mouse button events: 0 left, 1 right, 2 middle
  KeyCode key = KeyCode::None;
};

}  // namespace engine
