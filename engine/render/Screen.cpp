/*
 * Holds one screen size shared by the whole process.
 */
#include "engine/render/Screen.h"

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

}  // namespace

int Screen::width() {
  return Current().width;
}

int Screen::height() {
  return Current().height;
}

void Screen::SetResolution(int width, int height) {
  // A zero or negative side leaves the former size in place.
  if (width > 0 && height > 0) Current() = {width, height};
}

}  // namespace engine
