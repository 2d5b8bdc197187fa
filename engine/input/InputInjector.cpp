/*
 * Turns each call into one InputEvent and pushes it onto the current event source. Small helpers
 * fill in the fields that a finger, mouse or key event needs, and all of them end in Send. No
 * state is kept here, so matching each down with an up is left to the caller.
 */
#include "engine/input/InputInjector.h"

#include "engine/core/Engine.h"
#include "engine/input/EventSource.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputService.h"

namespace engine {
namespace {

// InputService's constructor sets the source's input sink, so the service is asked for before the
// push. Without a current source the event is silently dropped.
void Send(const InputEvent& event) {
  Engine& engine = Engine::Current();
  engine.Service<InputService>();  // someone has to be listening when it arrives
  if (EventSource* source = EventSource::Current()) source->Push(event);
}

void SendFinger(InputEventType type, std::int64_t finger, Vector2 position) {
  Send({.type = type, .finger = finger, .position = position});
}

void SendMouse(InputEventType type, int button, Vector2 position) {
  Send({.type = type, .position = position, .button = button});
}

void SendKey(InputEventType type, KeyCode key) {
  Send({.type = type, .key = key});
}

}  // namespace

void InputInjector::TouchDown(std::int64_t finger, Vector2 position) {
  SendFinger(InputEventType::FingerDown, finger, position);
}

void InputInjector::TouchMove(std::int64_t finger, Vector2 position) {
  SendFinger(InputEventType::FingerMove, finger, position);
}

void InputInjector::TouchUp(std::int64_t finger, Vector2 position) {
  SendFinger(InputEventType::FingerUp, finger, position);
}

void InputInjector::MouseMove(Vector2 position) {
  // The 0 is a filler: InputService turns a mouse move into a finger move without reading its
  // button.
  SendMouse(InputEventType::MouseMove, 0, position);
}

void InputInjector::MouseDown(int button, Vector2 position) {
  SendMouse(InputEventType::MouseButtonDown, button, position);
}

void InputInjector::MouseUp(int button, Vector2 position) {
  SendMouse(InputEventType::MouseButtonUp, button, position);
}

void InputInjector::KeyDown(KeyCode key) {
  SendKey(InputEventType::KeyDown, key);
}

void InputInjector::KeyUp(KeyCode key) {
  SendKey(InputEventType::KeyUp, key);
}

}  // namespace engine
