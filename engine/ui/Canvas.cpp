/*
 * Fits a root canvas to the screen and keeps the event system's list of canvases in step with
 * enabling and disabling. Nested canvases are registered too but are not fitted.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::isRootCanvas() const {
  const Transform* parent = transform().parent();
  // The search starts at the parent, as starting here would find this canvas itself.
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

void Canvas::Refresh() {
  if (!isRootCanvas()) {
    fitted_ = false;  // fits the screen again should it become a root
    return;
  }
  const Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  const auto* scaler = gameObject().GetComponent<CanvasScaler>();
  const float scale = scaler ? scaler->ScaleFactor(screen) : 1.0f;
  // Skips the refit while neither screen size nor scale has changed.
  if (fitted_ && screen == fittedScreen_ && scale == scaleFactor_) return;
  fitted_ = true;
  fittedScreen_ = screen;
  scaleFactor_ = scale;
  transform().localScale(Vector3(scale));
  // The size is divided by the scale set above, so the two cancel: at scale 2, a 1920 by 1080
  // screen gives 960 by 540 units.
  RectTransform::Of(gameObject()).FitToScreen(screen * 0.5f, screen / scale);
}

void Canvas::OnEnable() {
  Refresh();
  EventSystem::current().AddCanvas(*this);
}

void Canvas::OnDisable() {
  // The event system may not exist here, in which case there is nothing to remove.
  if (auto* events = Engine::Current().FindService<EventSystem>()) events->RemoveCanvas(*this);
}

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
  type.Field("sortingOrder", &Canvas::sortingOrder_);
}

namespace {
const ComponentRegistration<Canvas> registration{"Canvas"};
}  // namespace

}  // namespace engine
