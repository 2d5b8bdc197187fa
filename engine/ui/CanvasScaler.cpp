#include "engine/ui/CanvasScaler.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Trig.h"
#include "engine/ui/Canvas.h"

namespace engine {

void CanvasScaler::referenceResolution(const Vector2& value) {
  referenceResolution_ = value;
  RefreshCanvas();
}

void CanvasScaler::matchWidthOrHeight(float value) {
  matchWidthOrHeight_ = value;
  RefreshCanvas();
}

void CanvasScaler::RefreshCanvas() {
  if (auto* canvas = gameObject().GetComponent<Canvas>()) canvas->Refresh();
}

// The blend runs on the logarithms: halfway between a screen twice as wide and one half as
// high as the reference is no scaling at all, not 1.25.
float CanvasScaler::ScaleFactor(const Vector2& screen) const {
  const float byWidth = Log2(screen.x / referenceResolution_.x);
  const float byHeight = Log2(screen.y / referenceResolution_.y);
  return Exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight_);
}

void CanvasScaler::Reflect(TypeBuilder<CanvasScaler>& type) {
  type.Field("referenceResolution", &CanvasScaler::referenceResolution_)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight_);
}

namespace {
const ComponentRegistration<CanvasScaler> registration{"CanvasScaler"};
}  // namespace

}  // namespace engine
