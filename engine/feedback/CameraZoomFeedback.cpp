/*
 * Hands the whole zoom, there and back, to the referenced CameraZoom in one call and does nothing
 * when the reference is empty. No tween is kept here, and Stop stays the base class's no-op.
 */
#include "engine/feedback/CameraZoomFeedback.h"

#include "engine/feedback/FeedbackKinds.h"

namespace engine {

void CameraZoomFeedback::Play(bool independentOfTimeScale) {
  if (CameraZoom* target = zoom.Get())
    target->Zoom(fieldOfView, transition, hold, independentOfTimeScale);
}

void CameraZoomFeedback::Reflect(TypeBuilder<CameraZoomFeedback>& type) {
  ReflectTiming(type);
  type.Field("zoom", &CameraZoomFeedback::zoom)
      .Field("fieldOfView", &CameraZoomFeedback::fieldOfView)
      .Field("transition", &CameraZoomFeedback::transition)
      .Field("hold", &CameraZoomFeedback::hold);
}

namespace {
const FeedbackRegistration<CameraZoomFeedback> registration{"CameraZoom"};
}  // namespace

}  // namespace engine
