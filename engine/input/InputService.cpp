#include "engine/input/InputService.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSource.h"

namespace engine {
namespace {

bool IsFingerEvent(InputEventType type) {
  return type == InputEventType::FingerDown || type == InputEventType::FingerMove ||
         type == InputEventType::FingerUp;
}

bool IsMouseButton(int button) {
  return button >= 0 && button < InputService::kMouseButtons;
}

// The device's name for the finger the left mouse button stands for; no touch screen names one
// of its own fingers so.
constexpr std::int64_t kMouseFinger = std::numeric_limits<std::int64_t>::min();

// A game for touch screens hears the mouse as one finger: the left button puts it down and lifts
// it, and every move of the mouse moves it while it is down. The other buttons stay buttons.
std::optional<InputEvent> AsMouseFinger(const InputEvent& event) {
  const auto finger = [&event](InputEventType type) {
    return InputEvent{.type = type, .finger = kMouseFinger, .position = event.position};
  };
  switch (event.type) {
    case InputEventType::MouseMove:
      return finger(InputEventType::FingerMove);
    case InputEventType::MouseButtonDown:
      if (event.button == InputService::kFingerButton) return finger(InputEventType::FingerDown);
      return std::nullopt;
    case InputEventType::MouseButtonUp:
      if (event.button == InputService::kFingerButton) return finger(InputEventType::FingerUp);
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace

InputService::InputService() : EngineService({FramePhase::Input}, ServiceOrder::Input) {
  if (EventSource* source = EventSource::Current())
    source->SetInputSink([this](const InputEvent& event) { Receive(event); });
}

InputService::~InputService() {
  if (EventSource* source = EventSource::Existing()) source->SetInputSink({});
}

void InputService::OnPhase(FramePhase /*phase*/) {
  if (script_) {
    const int frame = Time::frameCount();
    while (scriptNext_ < script_->size() && (*script_)[scriptNext_].frame <= frame)
      pending_.push_back((*script_)[scriptNext_++].event);
  }
  ApplyPending();
}

void InputService::Receive(const InputEvent& event) {
  if (script_) return;
  if (recorder_) recorder_({Time::frameCount(), event});
  pending_.push_back(event);
}

void InputService::Record(std::function<void(const RecordedInput&)> recorder) {
  recorder_ = std::move(recorder);
}

void InputService::Replay(std::vector<RecordedInput> script) {
  script_ = std::move(script);
  scriptNext_ = 0;
}

void InputService::ApplyPending() {
  touches_.BeginFrame();
  mouseButtons_.BeginFrame();
  keys_.BeginFrame();
  mouseFramePosition_ = mousePosition_;

  std::vector<InputEvent> events;
  events.swap(pending_);
  // A finger whose event has to wait keeps all its later events waiting too, in order.
  std::set<std::int64_t> waiting;
  const auto applyFinger = [&](const InputEvent& event) {
    if (waiting.contains(event.finger) || !touches_.Apply(event)) {
      waiting.insert(event.finger);
      pending_.push_back(event);
    }
  };
  for (const InputEvent& event : events) {
    if (IsFingerEvent(event.type)) {
      applyFinger(event);
      continue;
    }
    if (const std::optional<InputEvent> finger = AsMouseFinger(event)) {
      mousePosition_ = event.position;
      // A move of the mouse while its finger is up moves no touch; the tracker lets it pass.
      applyFinger(*finger);
      continue;
    }
    switch (event.type) {
      case InputEventType::TouchesCanceled:
        touches_.CancelAll();
        break;
      case InputEventType::MouseButtonDown:
        mousePosition_ = event.position;
        if (IsMouseButton(event.button)) mouseButtons_.Press(event.button);
        break;
      case InputEventType::MouseButtonUp:
        mousePosition_ = event.position;
        if (IsMouseButton(event.button)) mouseButtons_.Release(event.button);
        break;
      case InputEventType::KeyDown:
        if (event.key != KeyCode::None) keys_.Press(static_cast<std::size_t>(event.key));
        break;
      case InputEventType::KeyUp:
        if (event.key != KeyCode::None) keys_.Release(static_cast<std::size_t>(event.key));
        break;
      default:
        break;
    }
  }
}

float InputService::KeyAxis(KeyCode negative, KeyCode negativeArrow, KeyCode positive,
                            KeyCode positiveArrow) const {
  const auto held = [this](KeyCode key) { return keys_.held(static_cast<std::size_t>(key)); };
  const float up = held(positive) || held(positiveArrow) ? 1.0f : 0.0f;
  const float down = held(negative) || held(negativeArrow) ? 1.0f : 0.0f;
  return up - down;
}

float InputService::GetAxis(std::string_view axisName) {
  if (axisName == "Mouse X") return mouseDelta().x * kMouseAxisPerPixel;
  if (axisName == "Mouse Y") return mouseDelta().y * kMouseAxisPerPixel;
  if (axisName == "Horizontal")
    return KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
  if (axisName == "Vertical")
    return KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
  if (reportedAxes_.emplace(axisName).second)
    Log::Error("INPUT ERROR -> GetAxis: there is no axis named \"" + std::string(axisName) + "\"");
  return 0.0f;
}

}  // namespace engine
