#pragma once

namespace engine {

// The size of the screen (or window) in pixels, portrait by default like the phones the game
// is made for. The platform sets it when the window changes; tests set what they need.
class Screen {
 public:
  static int width();
  static int height();
  static void SetResolution(int width, int height);

  // The size the 3D view is drawn at before it is scaled to the screen: a resolution asked
  // for through RequestRenderResolution, never more than the screen, else the screen's own.
  // The interface is always drawn at the screen's size. A size of 0 takes the request back.
  static int renderWidth();
  static int renderHeight();
  static void RequestRenderResolution(int width, int height);
};

}  // namespace engine
