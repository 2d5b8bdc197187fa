/*
 * Samples keyframe curves, and reads and checks the clips that hold them. Reading fills a curve's
 * fields first and then derives the quaternions of a rotation curve, so that sampling never
 * converts angles. CheckRules refuses clips that sampling and playback could not handle. Sampling
 * therefore takes for granted that a curve has keys and that their times rise.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"

namespace engine {
namespace {

// The two keys around `time` and how far between them it lies; the end key twice outside them.
struct KeySpan {
  // Both point into the curve's own key list, so a span is good only while that list is left
  // unchanged.
  const Vector4* from;
  const Vector4* to;
  float t;
};

// `keys` must not be empty, as front() and back() are read at once.
KeySpan Span(const std::vector<Vector4>& keys, float time) {
  if (time <= keys.front().x) return {&keys.front(), &keys.front(), 0.0f};
  if (time >= keys.back().x) return {&keys.back(), &keys.back(), 0.0f};
  // The time now lies strictly between the first and last key, so the key found has one before it.
  // With keys at 0 and 2 seconds, a time of 0.5 gives the pair with t = 0.25.
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float at, const Vector4& key) { return at < key.x; });
  const Vector4& to = *after;
  const Vector4& from = *(after - 1);
  return {&from, &to, (time - from.x) / (to.x - from.x)};
}

Vector3 ValueOf(const Vector4& key) {
  return {key.y, key.z, key.w};
}

}  // namespace

Vector3 AnimationCurve::EvaluateVector(float time) const {
  const KeySpan span = Span(keys, time);
  return LerpUnclamped(ValueOf(*span.from), ValueOf(*span.to), span.t);
}

Quaternion AnimationCurve::EvaluateRotation(float time) const {
  const KeySpan span = Span(keys, time);
  // A key's place in `keys` is also its quaternion's place in `rotations`, so the two lists must
  // keep the same length and order.
  return Slerp(rotations[span.from - keys.data()], rotations[span.to - keys.data()], span.t);
}

// A curve is read as its fields are, then a rotation curve's Euler keys are turned into the
// quaternions every sample of it uses.
template <>
struct FieldCodec<AnimationCurve> {
  static void Read(const nlohmann::json& value, AnimationCurve& curve, ReadContext& context) {
    codec::RegisteredType(TypeOf<AnimationCurve>(), context).ReadFields(&curve, value, context);
    // Cleared for every property, so a curve read a second time keeps no quaternions of its former
    // keys.
    curve.rotations.clear();
    if (curve.property != AnimatedProperty::Rotation) return;
    for (const Vector4& key : curve.keys) curve.rotations.push_back(Euler(ValueOf(key)));
  }
};

void AnimationClip::CheckRules(const AnimationClip& clip, ReadContext& context) {
  // Written as a negation so that a NaN length fails too. Looping playback takes the remainder of
  // a division by the length, which zero would turn into NaN.
  if (!(clip.length > 0.0f)) {
    ReadScope scope(context, "length");
    context.Fail("a clip length above 0 seconds");
  }
  for (std::size_t i = 0; i < clip.curves.size(); ++i) {
    const std::vector<Vector4>& keys = clip.curves[i].keys;
    ReadScope curves(context, "curves");
    ReadScope curve(context, i);
    ReadScope scope(context, "keys");
    if (keys.empty()) context.Fail("at least one key [time, x, y, z]");
    for (std::size_t k = 1; k < keys.size(); ++k) {
      // Equal times fail as well as falling ones. The binary search in Span needs the keys sorted.
      if (!(keys[k].x > keys[k - 1].x)) {
        ReadScope key(context, k);
        context.Fail("key times that rise from one key to the next");
      }
    }
  }
  for (std::size_t i = 0; i < clip.events.size(); ++i) {
    const AnimationEvent& event = clip.events[i];
    // Both ends are allowed: in a clip of 2 seconds an event may stand at 0 or at 2.
    if (event.time < 0.0f || event.time > clip.length) {
      ReadScope events(context, "events");
      ReadScope entry(context, i);
      ReadScope scope(context, "time");
      context.Fail("an event time within the clip's length");
    }
  }
}

void AnimationCurve::Reflect(TypeBuilder<AnimationCurve>& type) {
  type.Field("path", &AnimationCurve::path)
      .Field("property", &AnimationCurve::property)
      .Field("keys", &AnimationCurve::keys);
}

void AnimationEvent::Reflect(TypeBuilder<AnimationEvent>& type) {
  type.Field("time", &AnimationEvent::time).Field("function", &AnimationEvent::function);
}

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& type) {
  type.Field("length", &AnimationClip::length)
      .Field("curves", &AnimationClip::curves)
      .Field("events", &AnimationClip::events)
      .Check(&AnimationClip::CheckRules);
}

namespace {
const EnumRegistration<AnimatedProperty> property{"AnimatedProperty",
                                                  {{"position", AnimatedProperty::Position},
                                                   {"rotation", AnimatedProperty::Rotation},
                                                   {"scale", AnimatedProperty::Scale}}};
const RecordRegistration<AnimationCurve> curve{"AnimationCurve"};
const RecordRegistration<AnimationEvent> event{"AnimationEvent"};
const RecordRegistration<AnimationClip> clip{"AnimationClip"};
}  // namespace

}  // namespace engine
