#pragma once

#include <cstdint>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector.h"

namespace engine {

// Plays the player's part: each call puts the event a real device would send on the
// platform's event queue, so it reaches Input and the interface at the next frame exactly as a
// finger, mouse or key would. For tests and the built-in player. Positions are screen pixels
// from the lower-left corner; `finger` is the device's name for a finger (any number, one per
// finger held down).
class InputInjector {
 public:
  static void TouchDown(std::int64_t finger, Vector2 position);
  static void TouchMove(std::int64_t finger, Vector2 position);
  static void TouchUp(std::int64_t finger, Vector2 position);

  // Mouse positions travel as whole pixels, as a mouse reports them.
  static void MouseMove(Vector2 position);
  static void MouseDown(int button, Vector2 position);
  static void MouseUp(int button, Vector2 position);

  static void KeyDown(KeyCode key);
  static void KeyUp(KeyCode key);
};

}  // namespace engine
