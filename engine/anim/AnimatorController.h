#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class ReadContext;
template <typename T>
class TypeBuilder;

enum class AnimatorParameterType { Trigger, Bool };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Trigger;

  static void Reflect(TypeBuilder<AnimatorParameter>& type);
};

// Holds when the trigger `parameter` is set, or when the bool `parameter` equals `value`.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;

  static void Reflect(TypeBuilder<AnimatorCondition>& type);
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  bool loop = false;
  float speed = 1.0f;

  static void Reflect(TypeBuilder<AnimatorState>& type);
};

// From `from` ("*": any state but `to`) to `to` once every condition holds; with `onClipEnd`,
// only when the state's clip has played to its end (a looping clip never does).
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool onClipEnd = false;

  static void Reflect(TypeBuilder<AnimatorTransition>& type);
};

// The shared, immutable graph of an animated character (a data asset in content/anim/):
// parameters, states with their clips, and the transitions between them, checked when read so
// every name refers to something that exists.
struct AnimatorController {
  std::vector<AnimatorParameter> parameters;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  static constexpr int kNone = -1;
  int StateIndex(std::string_view name) const;
  int ParameterIndex(std::string_view name) const;

  static void Reflect(TypeBuilder<AnimatorController>& type);
  static void CheckRules(const AnimatorController& controller, ReadContext& context);
};

}  // namespace engine
