/*
 * Holds the screen size and an optional render size in function-local statics. A size that isn't
 * positive leaves the screen as it was, but clears a render request.
 */
#include "engine/core/Screen.h"

namespace engine {
namespace {

struct Size {
  int width = 1080;
  int height = 1920;
};

Size& Current() {
  static Size size;
  return size;
}

// None asked for while zero.
Size& RenderRequest() {
  static Size size{0, 0};
  return size;
}

}  // namespace

int Screen::width() {
  return Current().width;
}

int Screen::height() {
  return Current().height;
}

void Screen::SetResolution(int width, int height) {
  if (width > 0 && height > 0) Current() = {width, height};
}

int Screen::renderWidth() {
  const int requested = RenderRequest().width;
  // Width and height are limited separately: on a 1080x1920 screen, a request for 1440x1280 gives
  // 1080x1280.
  return requested > 0 && requested < width() ? requested : width();
}

int Screen::renderHeight() {
  const int requested = RenderRequest().height;
  return requested > 0 && requested < height() ? requested : height();
}

void Screen::RequestRenderResolution(int width, int height) {
  RenderRequest() = width > 0 && height > 0 ? Size{width, height} : Size{0, 0};
}

}  // namespace engine
