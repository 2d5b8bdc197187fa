/*
 * Runs a zoom as two tweens in a row on the virtual camera's field of view: one to the requested
 * value and, started by its completion, one back after the hold. zoom_ is whichever of the two was
 * started last, so a new request or OnDisable can kill it; zooming_ covers the span of both.
 */
#include "engine/camera/CameraZoom.h"

#include "engine/camera/LensTween.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

VirtualCamera* CameraZoom::virtualCamera() const {
  return virtualCamera_.Get();
}

void CameraZoom::Zoom(float fieldOfView, float transition, float hold,
                      bool independentOfTimeScale) {
  VirtualCamera* camera = virtualCamera_.Get();
  if (!camera || !isActiveAndEnabled()) return;
  // Taken only when no zoom is under way: a request that interrupts a zoom from 60 to 40 at 50
  // must still return to 60, not 50.
  if (!zooming_) restingFieldOfView_ = camera->fieldOfView();
  zooming_ = true;
  zoom_.Kill();
  // The tweens belong to the camera; this zoom may be gone by the time they call back.
  const Ref<CameraZoom> self(*this);
  zoom_ = TweenFieldOfView(*camera, fieldOfView, transition)
              .SetUpdate(independentOfTimeScale)
              .OnComplete([self, camera, transition, hold, independentOfTimeScale] {
                CameraZoom* zoom = self.Get();
                if (!zoom) return;
                zoom->zoom_ = TweenFieldOfView(*camera, zoom->restingFieldOfView_, transition)
                                  .SetDelay(hold)
                                  .SetUpdate(independentOfTimeScale)
                                  .OnComplete([self] {
                                    if (CameraZoom* done = self.Get()) done->zooming_ = false;
                                  });
              });
}

void CameraZoom::OnDisable() {
  // Whoever switched the zoom off drives the lens now.
  zoom_.Kill();
  zooming_ = false;
}

void CameraZoom::Reflect(TypeBuilder<CameraZoom>& type) {
  type.Field("virtualCamera", &CameraZoom::virtualCamera_);
}

namespace {
const ComponentRegistration<CameraZoom> registration{"CameraZoom"};
}

}  // namespace engine
