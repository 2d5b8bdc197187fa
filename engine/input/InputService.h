#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/ButtonStates.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/RecordedInput.h"
#include "engine/input/TouchTracker.h"

namespace engine {

// The player's touches, mouse and keys as of the current frame. The platform hands over what
// happened since the last frame; the input point of the frame applies it, before Update.
// Reached through the `Input` facade.
class InputService final : public EngineService {
 public:
  static constexpr int kMouseButtons = 3;
  // The left mouse button is not a button but the player's finger: pressing it puts a touch
  // down where the mouse is, the mouse drags that touch, and letting go lifts it, so the game
  // hears a mouse exactly as it hears a finger. Only the right and middle buttons read as
  // mouse buttons.
  static constexpr int kFingerButton = 0;
  // Mouse travel in pixels per unit of the "Mouse X" and "Mouse Y" axes: the same tenth that
  // the camera swipe gives a finger.
  static constexpr float kMouseAxisPerPixel = 0.1f;

  // Starts the platform's event pump first, so that each frame's events are in before this
  // service applies them.
  InputService();
  ~InputService() override;

  void OnPhase(FramePhase phase) override;
  // What the platform reports; applied at the next input point. During a replay the platform's
  // events are dropped: the recording speaks for the player.
  void Receive(const InputEvent& event);

  // Hands every event the platform reports to `recorder`, with the frame that applies it.
  void Record(std::function<void(const RecordedInput&)> recorder);
  // From now on the player's input is `script`: each event is applied at its frame, in order.
  void Replay(std::vector<RecordedInput> script);

  const TouchTracker& touches() const { return touches_; }
  Vector2 mousePosition() const { return mousePosition_; }
  Vector2 mouseDelta() const { return mousePosition_ - mouseFramePosition_; }
  const ButtonStates<kMouseButtons>& mouseButtons() const { return mouseButtons_; }
  const ButtonStates<static_cast<std::size_t>(KeyCode::Count)>& keys() const { return keys_; }

  // "Mouse X", "Mouse Y", "Horizontal" (A, D and the left and right arrows) and "Vertical" (S,
  // W and the down and up arrows), each from -1 to 1 for keys. Any other name logs an error
  // the first time it is asked for and reads 0.
  float GetAxis(std::string_view axisName);

 private:
  void ApplyPending();
  float KeyAxis(KeyCode negative, KeyCode negativeArrow, KeyCode positive,
                KeyCode positiveArrow) const;

  std::vector<InputEvent> pending_;  // waiting for the next input point, oldest first
  std::function<void(const RecordedInput&)> recorder_;
  std::optional<std::vector<RecordedInput>> script_;
  std::size_t scriptNext_ = 0;
  TouchTracker touches_;
  Vector2 mousePosition_{0.0f};
  Vector2 mouseFramePosition_{0.0f};
  ButtonStates<kMouseButtons> mouseButtons_;
  ButtonStates<static_cast<std::size_t>(KeyCode::Count)> keys_;
  std::set<std::string, std::less<>> reportedAxes_;
};

}  // namespace engine
