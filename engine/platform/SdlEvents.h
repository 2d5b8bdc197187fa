#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/EngineService.h"
#include "engine/input/EventSource.h"
#include "engine/input/InputEvent.h"

namespace engine {

// SDL's event queue, drained at the input point of every frame, and in every frame of a paused
// application, which waits here to come back. Starts SDL's event subsystem, and headless also
// its "dummy" video driver, so that events pushed onto the queue travel the same path as a real
// finger's. The application's life events become the engine's pause, resume and quit (the
// focus of the window the game draws into, or of any when it draws none); whatever the player
// did goes to the input sink, except while the application is paused.
class SdlEvents final : public EngineService, public EventSource {
 public:
  using InputSink = EventSource::Sink;

  SdlEvents();
  ~SdlEvents() override;

  void OnPhase(FramePhase phase) override;
  // Where the player's events go; without a sink they are dropped.
  void SetInputSink(InputSink sink) override;
  // Puts the event a device would send onto SDL's queue; it arrives at the next input point.
  void Push(const InputEvent& event) override;
  bool ready() const { return subsystems_ != 0; }

 private:
  void Pause(bool paused);

  std::uint32_t subsystems_ = 0;
  InputSink sink_;
};

}  // namespace engine
