#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/InputEvent.h"

namespace engine {

// Both directions between SDL's input events and the engine's, in one place so that a pushed
// event comes back as the event it was made from. SDL puts fingers on a 0..1 square and the
// mouse on whole window pixels, both from the top-left corner; the engine has screen pixels
// from the lower-left corner.

// The engine's form of an SDL input event; nothing for other events, for keys the engine does
// not know, and for the mouse events SDL makes up from touches (a finger is a finger, not also
// a mouse).
std::optional<InputEvent> InputEventFromSdl(const SDL_Event& event);
SDL_Event SdlEventFromInput(const InputEvent& event);

}  // namespace engine
