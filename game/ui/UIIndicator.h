#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "game/ui/UIPanel.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// A marker over a world object on screen. It sits over the target's projection, is held at the
// screen edge (whole image visible) when the projection would leave the screen, and goes to a
// corner when the target is behind the camera. The marker must be on an overlay canvas, whose
// world coordinates are screen pixels.
class UIIndicator : public UIPanel {
 public:
  UIIndicator();

  // Follows the target every fixed step while true.
  bool needToUpdatePosition = false;

  void FixedUpdate() override;

  // Starts (true) or stops (false) following `target`, fading the panel to match. Stopping
  // leaves the marker where it was.
  void ChangeIndicatorState(engine::Transform* target, bool state);
  void PositionateIndicator();
  // Places the marker over `target` once, without the offset, and changes nothing else.
  void Positionate(engine::Transform* target);

  static void Reflect(engine::TypeBuilder<UIIndicator>& type);

 private:
  void Place(const engine::Transform& target, const engine::Vector3& offset);
  void TakeMainCamera();

  engine::Ref<engine::Image> _indicator;
  engine::Vector3 _offset{0.0f};  // world units, added to the target before projecting
  engine::Ref<engine::Transform> _target;
  engine::Ref<engine::Transform> _cameraTransform;
};

}  // namespace game
