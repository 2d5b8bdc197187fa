/*
 * Forwards its fields to the time-scale event, which the engine's TimeScaleManager carries out.
 * The running effect is held there, one at a time, so a later trigger replaces it and this class
 * keeps no state to stop.
 */
#include "engine/feedback/TimeScaleFeedback.h"

#include "engine/feedback/FeedbackKinds.h"

namespace engine {

void TimeScaleFeedback::Play(bool) {
  TimeScaleEvent::Trigger(method, timeScale, duration, lerp, lerpSpeed, infinite);
}

void TimeScaleFeedback::Reflect(TypeBuilder<TimeScaleFeedback>& type) {
  ReflectTiming(type);
  // With Reset the manager ignores the other fields; with For, a negative scale such as -0.5
  // becomes 0.
  type.Field("method", &TimeScaleFeedback::method)
      .Field("timeScale", &TimeScaleFeedback::timeScale)
      .Field("duration", &TimeScaleFeedback::duration)
      .Field("lerp", &TimeScaleFeedback::lerp)
      .Field("lerpSpeed", &TimeScaleFeedback::lerpSpeed)
      .Field("infinite", &TimeScaleFeedback::infinite);
}

namespace {
const EnumRegistration<TimeScaleMethods> methodRegistration{
    "TimeScaleMethods", {{"For", TimeScaleMethods::For}, {"Reset", TimeScaleMethods::Reset}}};
const FeedbackRegistration<TimeScaleFeedback> registration{"TimeScale"};
}  // namespace

}  // namespace engine
