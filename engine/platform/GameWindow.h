#pragma once

#include <string>

struct SDL_Window;

namespace engine {

struct WindowSettings {
  int width = 540;  // in the desktop's units; the drawable may have more pixels (high DPI)
  int height = 960;
  bool visible = true;  // an offscreen window for screenshots is never shown
  std::string title = "Korvandel";
};

// The game's window with its OpenGL context: OpenGL 3.3 core where the desktop has it, else
// OpenGL ES 3.0. Resizable and high-DPI aware; the screen size the game sees is the
// drawable's size in pixels, taken up again at every present. Frames are shown in step with
// the display (adaptive vertical sync where the driver has it). A visible window needs a
// display: where SDL finds none and falls back to a driver that shows nothing, the window is
// not made. Make it before the renderer and keep it for as long as the engine draws.
class GameWindow {
 public:
  explicit GameWindow(const WindowSettings& settings);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // False (with SDL's reason in error()) when no window or context could be made.
  bool ready() const { return context_ != nullptr; }
  const std::string& error() const { return error_; }
  bool gles() const { return gles_; }
  // SDL's number for the window, which its events carry.
  unsigned id() const;

  // Shows the frame just drawn and takes up a change of the window's size.
  void Present();
  void UpdateScreenSize();

 private:
  bool Create(const WindowSettings& settings, bool gles);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool gles_ = false;
  int vSyncCount_ = -1;  // the game's setting the swap interval was chosen for; none yet
  bool videoStarted_ = false;
  std::string error_;
};

}  // namespace engine
