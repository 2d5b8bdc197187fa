/*
 * Keeps a marker on the screen over a point in the world, or at the edge when that point is out of
 * view. ChangeIndicatorState sets a target that FixedUpdate follows, while Positionate places the
 * marker once; both take the main camera first, because Place does nothing without its transform.
 */
#include "game/ui/UIIndicator.h"

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace game {

UIIndicator::UIIndicator() {
  timeToSwitch = 0.5f;
}

void UIIndicator::FixedUpdate() {
  if (needToUpdatePosition) PositionateIndicator();
}

// The target is stored on hiding too, but FixedUpdate does not follow it while the flag is off.
void UIIndicator::ChangeIndicatorState(engine::Transform* target, bool state) {
  needToUpdatePosition = state;
  SwitchPanel(state);
  _target = target;
  TakeMainCamera();
}

void UIIndicator::PositionateIndicator() {
  // The tracked obstacle may have been blown up since: the marker then stays where it was.
  if (_target) Place(*_target, _offset);
}

void UIIndicator::Positionate(engine::Transform* target) {
  TakeMainCamera();
  if (target) Place(*target, engine::Vector3(0.0f));
}

void UIIndicator::TakeMainCamera() {
  engine::Camera* camera = engine::Camera::main();
  // Logged here and not in Place, so a missing camera gives one line per call instead of one per
  // step.
  if (!camera) engine::Log::Error("UI INDICATOR ERROR -> there is no main camera to project with");
  _cameraTransform = camera ? &camera->transform() : nullptr;
}

void UIIndicator::Place(const engine::Transform& target, const engine::Vector3& offset) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !_cameraTransform || !_indicator) return;

  const engine::Rect marker = _indicator->rectTransform().PixelAdjustedRect();
  const float halfWidth = marker.width * 0.5f;
  const float halfHeight = marker.height * 0.5f;
  const int screenWidth = engine::Screen::width();
  const float width = static_cast<float>(screenWidth);
  const float height = static_cast<float>(engine::Screen::height());

  const engine::Vector3 projected = camera->WorldToScreenPoint(target.position() + offset);
  // Behind the camera the projection is mirrored and means nothing, so a corner stands in:
  // whole-pixel halves, as a 1081 px screen splits at 540.
  const bool behind = glm::dot(target.position() - _cameraTransform->position(),
                               _cameraTransform->forward()) < 0.0f;
  engine::Vector2 position{projected.x, projected.y};
  // A projection in the left half goes to the right edge at low y, and the other way round: on a
  // 1080 by 1920 screen with a 100 by 100 marker, x 300 gives (1030, 50) and x 800 gives (50,
  // 1870).
  if (behind) {
    position = projected.x < static_cast<float>(screenWidth / 2)
                   ? engine::Vector2{width - halfWidth, halfHeight}
                   : engine::Vector2{halfWidth, height - halfHeight};
  }
  // Holds the position half a marker away from each edge, so at those sizes x runs from 50 to
  // 1030; the corners chosen above already fit.
  position.x = engine::Clamp(position.x, halfWidth, width - halfWidth);
  position.y = engine::Clamp(position.y, halfHeight, height - halfHeight);
  _indicator->transform().position({position.x, position.y, projected.z});
}

void UIIndicator::Reflect(engine::TypeBuilder<UIIndicator>& type) {
  type.Base<UIPanel>()
      .Field("_indicator", &UIIndicator::_indicator)
      .Field("_offset", &UIIndicator::_offset);
}

namespace {
const engine::ComponentRegistration<UIIndicator> registration{"UIIndicator"};
}

}  // namespace game
