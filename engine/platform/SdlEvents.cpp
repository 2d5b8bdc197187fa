#include "engine/platform/SdlEvents.h"

#include <SDL.h>

#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/platform/SdlInputTranslation.h"

namespace engine {
namespace {

// The window the game draws into, when it draws: the focus of any other window of the process
// (a test's, say) is not the game's.
bool OfTheGameWindow(const SDL_WindowEvent& event) {
  SDL_Window* drawn = SDL_GL_GetCurrentWindow();
  return !drawn || event.windowID == SDL_GetWindowID(drawn);
}

bool WindowEvent(const SDL_Event& event, SDL_WindowEventID id) {
  return event.type == SDL_WINDOWEVENT && event.window.event == id && OfTheGameWindow(event.window);
}

// Losing focus pauses like being sent to the background does; the player is not looking.
bool PausesApplication(const SDL_Event& event) {
  return WindowEvent(event, SDL_WINDOWEVENT_FOCUS_LOST) ||
         event.type == SDL_APP_WILLENTERBACKGROUND || event.type == SDL_APP_DIDENTERBACKGROUND;
}

bool ResumesApplication(const SDL_Event& event) {
  return WindowEvent(event, SDL_WINDOWEVENT_FOCUS_GAINED) ||
         event.type == SDL_APP_WILLENTERFOREGROUND || event.type == SDL_APP_DIDENTERFOREGROUND;
}

}  // namespace

SdlEvents::SdlEvents()
    : EngineService({FramePhase::Input, FramePhase::WhilePaused}, ServiceOrder::PlatformEvents) {
  std::uint32_t wanted = SDL_INIT_EVENTS;
  if (IsHeadless()) {
    // A variable set in the environment (say, an offscreen driver for screenshots) still wins.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    wanted |= SDL_INIT_VIDEO;
  }
  if (SDL_InitSubSystem(wanted) != 0) {
    Log::Error(std::string("SDL EVENTS ERROR -> SdlEvents: ") + SDL_GetError());
    return;
  }
  subsystems_ = wanted;
  // Whatever an earlier engine of this process left on the queue is not this game's.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

SdlEvents::~SdlEvents() {
  if (ready()) SDL_QuitSubSystem(subsystems_);
}

void SdlEvents::SetInputSink(InputSink sink) {
  sink_ = std::move(sink);
}

void SdlEvents::OnPhase(FramePhase /*phase*/) {
  if (!ready()) return;
  Engine& engine = Engine::Current();
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (PausesApplication(event)) {
      Pause(true);
    } else if (ResumesApplication(event)) {
      Pause(false);
    } else if (event.type == SDL_QUIT || event.type == SDL_APP_TERMINATING) {
      engine.Quit();
    } else if (sink_ && !engine.applicationPaused()) {
      // What the player does to a paused game's window does not reach the game.
      if (const auto input = InputEventFromSdl(event)) sink_(*input);
    }
  }
}

void SdlEvents::Pause(bool paused) {
  Engine& engine = Engine::Current();
  if (engine.applicationPaused() == paused) return;
  // Fingers on the screen when the game goes away are not coming back as the same touches.
  if (paused && sink_) sink_({.type = InputEventType::TouchesCanceled});
  engine.SetApplicationPaused(paused);
}

void SdlEvents::Push(const InputEvent& event) {
  if (!ready()) {
    Log::Error("SDL EVENTS ERROR -> Push: SDL is not initialised");
    return;
  }
  SDL_Event sdl = SdlEventFromInput(event);
  if (SDL_PushEvent(&sdl) < 0)
    Log::Error(std::string("SDL EVENTS ERROR -> Push: ") + SDL_GetError());
}

namespace {
// The input module reaches SDL's queue through this, without knowing the platform.
const bool registered = [] {
  EventSource::Register(
      []() -> EventSource* { return &Engine::Current().Service<SdlEvents>(); },
      []() -> EventSource* { return Engine::Current().FindService<SdlEvents>(); });
  return true;
}();
}  // namespace

}  // namespace engine
