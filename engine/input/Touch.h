#pragma once

#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in the current frame.
struct Touch {
  // Small and stable while the finger stays down: the lowest number no other touch holds when
  // it went down, as phones number their fingers.
  int fingerId = 0;
  Vector2 position{0.0f};       // screen pixels from the lower-left corner
  Vector2 deltaPosition{0.0f};  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
