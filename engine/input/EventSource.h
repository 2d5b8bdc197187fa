#pragma once

#include <functional>

#include "engine/input/InputEvent.h"

namespace engine {

// Where the player's events come from. The platform's event pump registers itself here, so the
// input module needs nothing of the platform: it hands the source its sink and, for the
// built-in player and tests, pushes events onto it.
class EventSource {
 public:
  using Sink = std::function<void(const InputEvent&)>;

  virtual ~EventSource() = default;
  // Where the player's events go; without a sink they are dropped.
  virtual void SetInputSink(Sink sink) = 0;
  // Puts the event a device would send onto the source; it arrives at the next input point.
  virtual void Push(const InputEvent& event) = 0;

  // The current engine's source, made on first use; null when no platform registered one.
  static EventSource* Current();
  // The same without making one.
  static EventSource* Existing();
  // For the platform module, once: how to make and how to find the current engine's source.
  static void Register(EventSource* (*make)(), EventSource* (*find)());
};

}  // namespace engine
