#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

class Transform;
template <typename T>
class TypeBuilder;

// Plays a controller's states on the body parts under this object: parameters by name,
// transitions on conditions and on a clip's end, playback speed, and events that call a method
// by name on this object's behaviours. It samples after the tweens of each frame (see
// AnimatorService). A disabled animator writes nothing, so physics keeps the parts where it puts
// them.
class Animator : public Behaviour {
 public:
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  float speed() const { return speed_; }
  void speed(float value) { speed_ = value; }

  // The playing state's name ("" without a controller) and its time in seconds.
  const std::string& currentState() const;
  float stateTime() const { return stateTime_; }
  const AnimatorController* controller() const { return controller_.get(); }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // One frame of playback: transitions, time, events, then the pose.
  void Advance(float deltaTime);

  static void Reflect(TypeBuilder<Animator>& type);

 private:
  // Each curve of each state bound to the transform it moves; null where the path names no part.
  using StateBindings = std::vector<Ref<Transform>>;

  int ParameterNamed(std::string_view name, AnimatorParameterType type) const;
  bool Holds(const AnimatorTransition& transition) const;
  void ConsumeTriggers(const AnimatorTransition& transition);
  // Takes the first transition out of the playing state that holds; true when one was taken.
  bool TakeTransition(bool clipEnded);
  void Enter(int state);
  // Calls the events with times in (from, to]; false when an event disabled this animator.
  // Events set parameters and speed; only Advance changes the state.
  bool FireEvents(float from, float to);
  void CallEvent(const AnimationEvent& event);
  void ApplyPose();
  void Bind();

  std::shared_ptr<AnimatorController> controller_;
  std::vector<bool> values_;  // per parameter: a set trigger, or a bool's value
  std::vector<StateBindings> bindings_;
  int state_ = AnimatorController::kNone;
  float stateTime_ = 0.0f;
  bool justEntered_ = false;  // events at the clip's time 0 fire on entering
  float speed_ = 1.0f;
};

}  // namespace engine
