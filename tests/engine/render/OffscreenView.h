#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "tests/support/ScreenSize.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {

using Rgb = std::array<int, 3>;

// A hidden window on SDL's offscreen driver (GL on Mesa's software rasteriser, no display
// needed), an engine on a content folder and the GL renderer drawing its frames. The window is
// made first and goes last, so the renderer releases its GL objects while the context lives.
class OffscreenView {
 public:
  // `driver` is SDL's video driver: "offscreen" needs no display, "x11" a real (or Xvfb) one,
  // where the window is shown.
  OffscreenView(std::filesystem::path contentRoot, int width = 270, int height = 480,
                const char* driver = "offscreen")
      : screen_(width, height),
        driver_(SetDriver(driver)),
        window_(std::make_unique<GameWindow>(WindowSettings{
            .width = width, .height = height, .visible = std::string(driver) != "offscreen"})),
        game_(std::make_unique<TestEngine>(
            TestEngineOptions{.contentRoot = WithTheGamesFont(std::move(contentRoot))})) {
    if (window_->ready()) renderer_ = &Engine::Current().Service<gl::GlRenderer>();
  }
  ~OffscreenView() {
    game_.reset();
    window_.reset();
    Screen::RequestRenderResolution(0, 0);
    unsetenv("SDL_VIDEODRIVER");
  }

  bool ready() const { return renderer_ && renderer_->ready(); }
  std::string error() const { return window_->ready() ? renderer_->error() : window_->error(); }
  TestEngine& game() { return *game_; }
  gl::GlRenderer& renderer() { return *renderer_; }
  GameWindow& window() { return *window_; }

  // Runs frames (each one drawn) and reads the last one back.
  void Frames(int count) {
    game_->RunFrames(count);
    pixels_ = renderer_->ReadPixels();
  }
  // Draws the current state again without running a frame.
  void Redraw() {
    renderer_->RenderFrame();
    pixels_ = renderer_->ReadPixels();
  }
  // At screen pixels from the lower-left corner.
  Rgb At(int x, int y) const {
    const std::size_t i =
        (static_cast<std::size_t>(Screen::height() - 1 - y) * Screen::width() + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  const std::vector<unsigned char>& pixels() const { return pixels_; }

 private:
  // The renderer draws labels with the font the game's content ships; a test's own content
  // folder borrows it.
  static std::filesystem::path WithTheGamesFont(std::filesystem::path contentRoot) {
    const std::filesystem::path fonts = contentRoot / "fonts";
    std::error_code ignored;
    if (!std::filesystem::exists(fonts, ignored))
      std::filesystem::create_directory_symlink(
          std::filesystem::path(KORVANDEL_CONTENT_DIR) / "fonts", fonts, ignored);
    return contentRoot;
  }
  static bool SetDriver(const char* driver) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    return true;
  }

  ScreenSize screen_;
  bool driver_;
  std::unique_ptr<GameWindow> window_;
  std::unique_ptr<TestEngine> game_;
  gl::GlRenderer* renderer_ = nullptr;
  std::vector<unsigned char> pixels_;
};

// Whether two colours are within `tolerance` on every channel.
inline bool Near(const Rgb& a, const Rgb& b, int tolerance = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > tolerance) return false;
  return true;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

}  // namespace engine::testing
