#pragma once

#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

class ReadContext;
template <typename T>
class TypeBuilder;

enum class AnimatedProperty { Position, Rotation, Scale };

// Keyframes of one local transform property of one body part. `path` names the part from the
// animator's object ("Hips/Spine/ArmR"; empty for the object itself). Each key is
// (time, x, y, z): a position or scale, or Euler angles in degrees for a rotation. Values between
// keys are linear (rotations turn the shorter way); before the first key and after the last one
// the end key holds.
struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  std::vector<Vector4> keys;
  // A rotation curve's keys turned into quaternions once, when the clip is read.
  std::vector<Quaternion> rotations;

  Vector3 EvaluateVector(float time) const;
  Quaternion EvaluateRotation(float time) const;

  static void Reflect(TypeBuilder<AnimationCurve>& type);
};

// Calls the method `function` on the behaviours of the animator's object when playback passes
// `time`.
struct AnimationEvent {
  float time = 0.0f;
  std::string function;

  static void Reflect(TypeBuilder<AnimationEvent>& type);
};

// Immutable once read: animators share clips and keep only their own playback time.
struct AnimationClip {
  float length = 1.0f;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;

  static void Reflect(TypeBuilder<AnimationClip>& type);
  static void CheckRules(const AnimationClip& clip, ReadContext& context);
};

}  // namespace engine
