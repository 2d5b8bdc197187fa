#pragma once

#include "engine/core/Screen.h"

namespace engine::testing {

// Sets the screen size for one test and puts the old one back afterwards.
class ScreenSize {
 public:
  ScreenSize(int width, int height) : width_(Screen::width()), height_(Screen::height()) {
    Screen::SetResolution(width, height);
  }
  ~ScreenSize() { Screen::SetResolution(width_, height_); }
  ScreenSize(const ScreenSize&) = delete;
  ScreenSize& operator=(const ScreenSize&) = delete;

 private:
  int width_;
  int height_;
};

}  // namespace engine::testing
