/*
 * Invokes the authored event as soon as it is played; nothing runs over time here, so the
 * time-base flag is ignored.
 */
#include "engine/feedback/EventFeedback.h"

#include "engine/feedback/FeedbackKinds.h"

namespace engine {

void EventFeedback::Play(bool) {
  event.Invoke();
}

void EventFeedback::Reflect(TypeBuilder<EventFeedback>& type) {
  ReflectTiming(type);
  type.Field("event", &EventFeedback::event);
}

namespace {
const FeedbackRegistration<EventFeedback> registration{"Event"};
}  // namespace

}  // namespace engine
