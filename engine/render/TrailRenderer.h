#pragma once

#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A streak behind a moving object: the path its transform took over the last `time` seconds
// of scaled time, drawn as a ribbon turned to the camera that narrows from `startWidth` at the
// object to `endWidth` and shades from `startColor` to `endColor` where the object was `time`
// seconds ago. It keeps the points it passed, so it shows the path as flown, bends included;
// enabling it starts a fresh streak at the object.
class TrailRenderer : public Behaviour {
 public:
  struct Point {
    Vector3 position;
    double birth;  // on the trail's clock
  };
  // Oldest first; the oldest may lie beyond `time`, for the tail to be cut where it ends.
  const std::deque<Point>& points() const { return points_; }
  // Seconds the trail has recorded; a point's age is clock() - birth.
  double clock() const { return clock_; }
  // Forgets the path: the streak starts again at the object.
  void Clear();

  float time() const { return time_; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  const Color& startColor() const { return startColor_; }
  const Color& endColor() const { return endColor_; }
  // Additive trails light up what lies behind them (tracers, sparks); the others cover it.
  bool additive() const { return additive_; }

  void OnEnable() override;
  void LateUpdate() override;

  static void Reflect(TypeBuilder<TrailRenderer>& type);

 private:
  void Record();

  float time_ = 0.2f;
  float startWidth_ = 0.1f;
  float endWidth_ = 0.0f;
  Color startColor_ = Colors::white;
  Color endColor_ = {1.0f, 1.0f, 1.0f, 0.0f};
  bool additive_ = false;

  double clock_ = 0.0;
  std::deque<Point> points_;
};

}  // namespace engine
