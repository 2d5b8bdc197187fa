#include "engine/platform/GameWindow.h"

#include <SDL.h>

#include <string>

#include "engine/core/Screen.h"
#include "engine/render/FrameSettings.h"

namespace engine {
namespace {

// SDL's video and the GL driver stay loaded for the rest of the process once a window has used
// them: drivers (Mesa's among them) lose memory each time they are unloaded, and tests and
// benchmarks open many windows one after another.
void PinVideoDriver() {
  static const bool pinned =
      SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
  (void)pinned;
}

// Where SDL finds no display it goes on to drivers that draw where nobody sees: a window the
// player is meant to see is no window there.
bool ShowsNothing(const char* driver) {
  const std::string name = driver ? driver : "";
  return name == "offscreen" || name == "dummy";
}

// The interval asked for where the driver has it, else every blank, else none (a driver with
// no sync at all). Adaptive (-1) shows a late frame at once rather than a whole blank later.
void SetSwapInterval(int wanted) {
  if (SDL_GL_SetSwapInterval(wanted) != 0 && wanted != 1) SDL_GL_SetSwapInterval(1);
}

// Wayland keeps its sockets in XDG_RUNTIME_DIR; without one its library only prints a
// complaint of its own while SDL looks for a compositor, so SDL is told to look elsewhere
// (unless the player named the drivers).
void SkipWaylandWithoutItsFolder() {
  const char* folder = SDL_getenv("XDG_RUNTIME_DIR");
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  if (SDL_getenv("SDL_VIDEODRIVER") || (folder && *folder) || (display && *display == '/')) return;
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string driver = SDL_GetVideoDriver(i);
    if (driver == "wayland") continue;
    drivers += (drivers.empty() ? "" : ",") + driver;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
}

}  // namespace

GameWindow::GameWindow(const WindowSettings& settings) {
  if (settings.visible) SkipWaylandWithoutItsFolder();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  videoStarted_ = true;
  PinVideoDriver();
  if (settings.visible && ShowsNothing(SDL_GetCurrentVideoDriver())) {
    error_ = std::string("no display; SDL's video went to its ") + SDL_GetCurrentVideoDriver() +
             " driver, which shows nothing";
    return;
  }
  if (!Create(settings, false) && !Create(settings, true)) return;
  UpdateScreenSize();
}

bool GameWindow::Create(const WindowSettings& settings, bool gles) {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             settings.width, settings.height, flags);
  if (window_) context_ = SDL_GL_CreateContext(window_);
  if (context_) {
    gles_ = gles;
    return true;
  }
  error_ = SDL_GetError();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  return false;
}

GameWindow::~GameWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned GameWindow::id() const {
  return window_ ? SDL_GetWindowID(window_) : 0;
}

void GameWindow::UpdateScreenSize() {
  if (!window_) return;
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  Screen::SetResolution(width, height);
}

void GameWindow::Present() {
  if (!window_) return;
  // The game may change its mind about waiting for the display at any frame. Asking for no
  // blanks at all is a phone's setting, where the platform shows frames at the display's pace
  // whatever the game asks; a window does the same.
  if (const int wanted = FrameSettings::vSyncCount(); wanted != vSyncCount_) {
    vSyncCount_ = wanted;
    SetSwapInterval(wanted > 0 ? wanted : -1);
  }
  SDL_GL_SwapWindow(window_);
  UpdateScreenSize();
}

}  // namespace engine
