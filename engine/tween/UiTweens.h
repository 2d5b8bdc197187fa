#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

// Tweens of interface elements, bound to the component they move.
namespace Tweens {

// The graphic's alpha only; its red, green and blue stay free for other tweens.
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
// The graphic's whole colour.
Tween Tint(Graphic& graphic, const Color& to, float duration);
Tween AnchorPos(RectTransform& rect, const Vector2& to, float duration);

}  // namespace Tweens
}  // namespace engine
