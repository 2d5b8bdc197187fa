/*
 * Builds tweens for the alpha, colour and anchored position of interface components. Each passes
 * To a getter and setter for one property, with the component itself as target, so destroying that
 * component ends the tween.
 */
#include "engine/tween/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

// The setters hold their component by pointer: a tween touches it only after checking that it
// is still alive.

Tween Fade(Graphic& graphic, float alpha, float duration) {
  Graphic* g = &graphic;
  return To<float>(
      graphic, [g] { return g->color().a; },
      [g](float value) {
        // The colour is read again on every step so that only alpha changes. A Tint on the same
        // graphic writes alpha too, so when both run, whichever steps later in the frame sets it.
        engine::Color color = g->color();
        color.a = value;
        g->color(color);
      },
      alpha, duration);
}

Tween Fade(CanvasGroup& group, float alpha, float duration) {
  CanvasGroup* g = &group;
  return To<float>(
      group, [g] { return g->alpha(); }, [g](float value) { g->alpha(value); }, alpha, duration);
}

Tween Tint(Graphic& graphic, const Color& to, float duration) {
  Graphic* g = &graphic;
  return To<engine::Color>(
      graphic, [g] { return g->color(); }, [g](engine::Color value) { g->color(value); }, to,
      duration);
}

Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration) {
  RectTransform* r = &rect;
  return To<Vector2>(
      rect, [r] { return r->anchoredPosition(); },
      [r](Vector2 value) { r->anchoredPosition(value); }, to, duration);
}

}  // namespace engine::Tweens
