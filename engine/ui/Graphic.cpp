/*
 * Gives a graphic its rectangle, its canvas and its own hit test, which the raycaster calls on
 * each graphic it reaches.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform& Graphic::rectTransform() const {
  // Adds a RectTransform when the object has none, so even a hit test can lengthen the component
  // list.
  return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
  return gameObject().GetComponentInParent<Canvas>();
}

bool Graphic::Raycast(const Vector2& screenPoint) const {
  // The flags come first: the rectangle test places every ancestor element.
  return raycastTarget_ && isActiveAndEnabled() && rectTransform().ContainsScreenPoint(screenPoint);
}

void Graphic::Reflect(TypeBuilder<Graphic>& type) {
  type.Field("color", &Graphic::color_).Field("raycastTarget", &Graphic::raycastTarget_);
}

namespace {
const ComponentRegistration<Graphic> registration{"Graphic"};
}  // namespace

}  // namespace engine
