#pragma once

namespace engine {

enum class TimeScaleMethods {
  For,    // the target scale for a duration (or until reset when infinite), then normal speed
  Reset,  // back to normal speed at once
};

// The feedback package's time-scale event. Any feedback or game code raises it; the engine's
// time-scale manager carries it out.
struct TimeScaleEvent {
  static void Trigger(TimeScaleMethods method, float timeScale, float duration, bool lerp,
                      float lerpSpeed, bool infinite);
};

}  // namespace engine
