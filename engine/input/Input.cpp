/*
 * Static front for the current engine's InputService: each call looks the service up again and
 * reads its state, so nothing is cached here between frames or engines. Out-of-range touch and
 * mouse button indices are caught here before they reach the service's state.
 */
#include "engine/input/Input.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"

namespace engine {
namespace {

InputService& Current() {
  return Engine::Current().Service<InputService>();
}

bool IsMouseButton(int button) {
  return button >= 0 && button < InputService::kMouseButtons;
}

std::size_t KeyIndex(KeyCode key) {
  // The enumerator's value is the index, with no range check, so the key states must cover every
  // KeyCode passed in.
  return static_cast<std::size_t>(key);
}

}  // namespace

int Input::touchCount() {
  return Current().touches().touchCount();
}

Touch Input::GetTouch(int index) {
  const TouchTracker& touches = Current().touches();
  // With two touches, 0 and 1 pass, while -1 and 2 log an error.
  if (index < 0 || index >= touches.touchCount()) {
    Log::Error("INPUT ERROR -> GetTouch: there is no touch " + std::to_string(index) + " of " +
               std::to_string(touches.touchCount()));
    return Touch{};
  }
  return touches.touch(index);
}

Vector2 Input::mousePosition() {
  return Current().mousePosition();
}

bool Input::GetMouseButton(int button) {
  // The range test comes first, so an unknown button reads as false and is never looked up.
  return IsMouseButton(button) && Current().mouseButtons().held(button);
}

bool Input::GetMouseButtonDown(int button) {
  return IsMouseButton(button) && Current().mouseButtons().down(button);
}

bool Input::GetMouseButtonUp(int button) {
  return IsMouseButton(button) && Current().mouseButtons().up(button);
}

bool Input::GetKey(KeyCode key) {
  return Current().keys().held(KeyIndex(key));
}

bool Input::GetKeyDown(KeyCode key) {
  return Current().keys().down(KeyIndex(key));
}

bool Input::GetKeyUp(KeyCode key) {
  return Current().keys().up(KeyIndex(key));
}

float Input::GetAxis(std::string_view axisName) {
  return Current().GetAxis(axisName);
}

}  // namespace engine
