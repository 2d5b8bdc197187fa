#pragma once

namespace engine {

// The size of the screen (or window) in pixels, portrait by default like the phones the game
// is made for. The platform sets it when the window changes; tests set what they need.
class Screen {
 public:
  static int width();
  static int height();
  static void SetResolution(int width, int height);
};

}  // namespace engine
