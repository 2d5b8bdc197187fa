#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/ButtonStates.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/TouchTracker.h"

namespace engine {

// The player's touches, mouse and keys as of the current frame. The platform hands over what
// happened since the last frame; the input point of the frame applies it, before Update.
// Reached through the `Input` facade.
class InputService final : public EngineService {
 public:
  static constexpr int kMouseButtons = 3;
  // Mouse travel in pixels per unit of the "Mouse X" and "Mouse Y" axes: the same tenth that
  // the camera swipe gives a finger.
  static constexpr float kMouseAxisPerPixel = 0.1f;

  // Starts the platform's event pump first, so that each frame's events are in before this
  // service applies them.
  InputService();
  ~InputService() override;

  void OnPhase(FramePhase phase) override;
  // What the platform reports; applied at the next input point.
  void Receive(const InputEvent& event);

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
  TouchTracker touches_;
  Vector2 mousePosition_{0.0f};
  Vector2 mouseFramePosition_{0.0f};
  ButtonStates<kMouseButtons> mouseButtons_;
  ButtonStates<static_cast<std::size_t>(KeyCode::Count)> keys_;
  std::set<std::string, std::less<>> reportedAxes_;
};

}  // namespace engine
