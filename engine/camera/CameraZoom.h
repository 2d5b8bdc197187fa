#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {

class VirtualCamera;
template <typename T>
class TypeBuilder;

// Zooms a virtual camera's lens on request of feedback players: to a field of view, held there,
// then back to where it was. Switched off, it ignores requests, so something else may drive the
// lens meanwhile without the two fighting.
class CameraZoom : public Behaviour {
 public:
  VirtualCamera* virtualCamera() const;

  // Over `transition` seconds to `fieldOfView`, held for `hold` seconds, then back over
  // `transition` again; a new zoom takes over from wherever the lens is.
  void Zoom(float fieldOfView, float transition, float hold, bool independentOfTimeScale);

  void OnDisable() override;

  static void Reflect(TypeBuilder<CameraZoom>& type);

 private:
  Ref<VirtualCamera> virtualCamera_;
  Tween zoom_;
  float restingFieldOfView_ = 0.0f;
  bool zooming_ = false;
};

}  // namespace engine
