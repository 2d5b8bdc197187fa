/*
 * Plays the states of an animator controller on the parts of a game object. Awake finds the part
 * each curve moves and enters the default state. While enabled, the animator is registered with
 * the AnimatorService. Advance first tries a transition, then moves the state's time on, calls the
 * events passed on the way and writes the pose. Parameters set from outside only change `values_`,
 * and the state follows when Advance next looks for a transition.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/anim/AnimatorService.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"

namespace engine {
namespace {

const char* TypeWord(AnimatorParameterType type) {
  return type == AnimatorParameterType::Trigger ? "TRIGGER" : "BOOL";
}

// The part at `path` ("Hips/Spine/ArmR") below `root`, or null.
Transform* FindPart(Transform& root, std::string_view path) {
  Transform* at = &root;
  // For "Hips/ArmR" the first round finds "Hips" and leaves "ArmR", and the second finds that and
  // leaves nothing. An empty path gives the root itself, and a missing part ends the walk with
  // null.
  while (at && !path.empty()) {
    const std::size_t slash = path.find('/');
    at = at->Find(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return at;
}

// A looping clip wraps at most this many times in one frame; a frame that long is a stall.
constexpr int kMaxWrapsPerFrame = 4;

}  // namespace

void Animator::Awake() {
  if (!controller_) return;
  // One value per parameter, in the controller's order, so an index from ParameterNamed fits both
  // lists. Triggers and bools all start false.
  values_.assign(controller_->parameters.size(), false);
  Bind();
  Enter(controller_->StateIndex(controller_->defaultState));
}

void Animator::OnEnable() {
  Engine::Current().Service<AnimatorService>().Add(*this);
}

void Animator::OnDisable() {
  // Unlike OnEnable, this accepts that there is no service, and then there is nothing to leave.
  if (auto* service = Engine::Current().FindService<AnimatorService>()) service->Remove(*this);
}

void Animator::Bind() {
  bindings_.clear();
  for (const AnimatorState& state : controller_->states) {
    StateBindings& bound = bindings_.emplace_back();
    for (const AnimationCurve& curve : state.clip.curves) {
      Transform* part = FindPart(transform(), curve.path);
      if (!part)
        Log::Error("ANIMATOR ERROR -> " + gameObject().name() + " HAS NO PART " + curve.path +
                   " FOR STATE " + state.name);
      // A missing part still takes its place as an empty Ref. ApplyPose pairs bindings with curves
      // by index, so leaving it out would move every later curve onto the wrong part.
      bound.push_back(part ? Ref<Transform>(*part) : Ref<Transform>());
    }
  }
}

int Animator::ParameterNamed(std::string_view name, AnimatorParameterType type) const {
  const int index = controller_ ? controller_->ParameterIndex(name) : AnimatorController::kNone;
  // With no controller the index is kNone, so the first test also keeps the second from using a
  // null controller.
  if (index == AnimatorController::kNone || controller_->parameters[index].type != type) {
    Log::Error("ANIMATOR ERROR -> " + std::string(name) + " IS NOT A " + TypeWord(type) +
               " PARAMETER OF " + gameObject().name());
    return AnimatorController::kNone;
  }
  return index;
}

void Animator::SetTrigger(std::string_view name) {
  const int index = ParameterNamed(name, AnimatorParameterType::Trigger);
  if (index != AnimatorController::kNone) values_[index] = true;
}

void Animator::ResetTrigger(std::string_view name) {
  const int index = ParameterNamed(name, AnimatorParameterType::Trigger);
  if (index != AnimatorController::kNone) values_[index] = false;
}

void Animator::SetBool(std::string_view name, bool value) {
  const int index = ParameterNamed(name, AnimatorParameterType::Bool);
  if (index != AnimatorController::kNone) values_[index] = value;
}

bool Animator::GetBool(std::string_view name) const {
  const int index = ParameterNamed(name, AnimatorParameterType::Bool);
  // An unknown name, or one that belongs to a trigger, is logged and reads as false.
  return index != AnimatorController::kNone && values_[index];
}

const std::string& Animator::currentState() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string kNoState;
  return state_ == AnimatorController::kNone ? kNoState : controller_->states[state_].name;
}

bool Animator::Holds(const AnimatorTransition& transition) const {
  for (const AnimatorCondition& condition : transition.conditions) {
    const int index = controller_->ParameterIndex(condition.parameter);
    const bool isTrigger = controller_->parameters[index].type == AnimatorParameterType::Trigger;
    // A trigger holds when it is set, whatever the condition's value says, while a bool must equal
    // that value. A transition without conditions holds at once.
    if (isTrigger ? !values_[index] : values_[index] != condition.value) return false;
  }
  return true;
}

void Animator::ConsumeTriggers(const AnimatorTransition& transition) {
  for (const AnimatorCondition& condition : transition.conditions) {
    const int index = controller_->ParameterIndex(condition.parameter);
    if (controller_->parameters[index].type == AnimatorParameterType::Trigger)
      values_[index] = false;
  }
}

bool Animator::TakeTransition(bool clipEnded) {
  const std::string& current = currentState();
  // The first match in the controller's order wins, so that order is the priority between
  // transitions.
  for (const AnimatorTransition& transition : controller_->transitions) {
    // "*" stands for every state but the target, which keeps such a transition from restarting its
    // own state over and over. One that names the current state as its source may lead back to it.
    const bool fromHere =
        transition.from == current || (transition.from == "*" && transition.to != current);
    if (!fromHere || (transition.onClipEnd && !clipEnded) || !Holds(transition)) continue;
    // Only the transition taken uses up its triggers. One that fails a condition leaves them set
    // for a later frame.
    ConsumeTriggers(transition);
    Enter(controller_->StateIndex(transition.to));
    return true;
  }
  return false;
}

void Animator::Enter(int state) {
  state_ = state;
  stateTime_ = 0.0f;
  justEntered_ = true;
}

void Animator::Advance(float deltaTime) {
  if (state_ == AnimatorController::kNone) return;
  // Tried before time moves, so a trigger set since the last frame already decides which clip
  // plays in this one.
  TakeTransition(/*clipEnded=*/false);
  const AnimatorState& state = controller_->states[state_];
  const float length = state.clip.length;
  // FireEvents leaves out its lower bound, so a fresh state starts below zero to let an event at
  // time 0 fire.
  float from = justEntered_ ? -1.0f : stateTime_;
  float to = stateTime_ + deltaTime * speed_ * state.speed;
  justEntered_ = false;
  if (state.loop) {
    // With a length of 1, a time of 0.75 and a step of 0.5, `to` is 1.25: the events after 0.75 up
    // to 1 fire, then those after 0 up to 0.25.
    for (int wraps = 0; to > length && wraps < kMaxWrapsPerFrame; ++wraps) {
      if (!FireEvents(from, length)) return;
      from = 0.0f;
      to -= length;
    }
    // Brings back what the wrap limit left over. With a length of 1 and `to` at 6.5, four wraps
    // leave 2.5 and this makes it 0.5; the rounds cut out here fire no events.
    to = std::fmod(to, length);
    if (!FireEvents(from, to)) return;
    stateTime_ = to;
    ApplyPose();
    return;
  }
  // Stops at the end of the clip. On later frames both bounds equal the length, so no event fires
  // twice while the state waits for a transition.
  to = std::min(to, length);
  if (!FireEvents(from, to)) return;
  stateTime_ = to;
  // The last pose shows before the next state takes over from the following frame.
  ApplyPose();
  if (stateTime_ >= length) TakeTransition(/*clipEnded=*/true);
}

bool Animator::FireEvents(float from, float to) {
  for (const AnimationEvent& event : controller_->states[state_].clip.events) {
    if (event.time <= from || event.time > to) continue;
    stateTime_ = event.time;  // what the receiver reads is the moment the event stands for
    CallEvent(event);
    // The method called may have disabled or deactivated the animator. Advance then stops at once,
    // with no pose written and the time left at this event.
    if (!isActiveAndEnabled()) return false;
  }
  return true;
}

void Animator::CallEvent(const AnimationEvent& event) {
  bool received = false;
  for (Behaviour* behaviour : gameObject().GetComponents<Behaviour>()) {
    const MethodInfo* method =
        behaviour->type() ? behaviour->type()->FindMethod(event.function) : nullptr;
    // Events carry no argument, so a method that expects one is passed over and does not count as
    // a receiver. Every behaviour with a fitting method is called, not just the first.
    if (!method || method->argumentKind != 0) continue;
    method->call(*behaviour, MethodArgument{});
    received = true;
  }
  if (!received)
    Log::Error("ANIMATOR ERROR -> NO COMPONENT OF " + gameObject().name() + " HAS THE METHOD " +
               event.function);
}

void Animator::ApplyPose() {
  const AnimatorState& state = controller_->states[state_];
  const StateBindings& bound = bindings_[state_];
  for (std::size_t i = 0; i < state.clip.curves.size(); ++i) {
    Transform* part = bound[i].Get();
    // A part that Bind did not find is skipped, and the other curves still play.
    if (!part) continue;
    const AnimationCurve& curve = state.clip.curves[i];
    switch (curve.property) {
      case AnimatedProperty::Position:
        part->localPosition(curve.EvaluateVector(stateTime_));
        break;
      case AnimatedProperty::Rotation:
        part->localRotation(curve.EvaluateRotation(stateTime_));
        break;
      case AnimatedProperty::Scale:
        part->localScale(curve.EvaluateVector(stateTime_));
        break;
    }
  }
}

void Animator::Reflect(TypeBuilder<Animator>& type) {
  type.Field("controller", &Animator::controller_).Field("speed", &Animator::speed_);
}

namespace {
const ComponentRegistration<Animator> registration{"Animator"};
}

}  // namespace engine
