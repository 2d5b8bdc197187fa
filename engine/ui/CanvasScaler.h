#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Sizes a canvas's layout units from a reference resolution, so an interface authored for a
// 1080 x 1920 phone fits other screens: on a screen of the reference size a layout unit is a
// pixel. `matchWidthOrHeight` picks what has to fit: 0 the width, 1 the height, and values
// between a blend of the two. Without a scaler a canvas's layout units are screen pixels.
class CanvasScaler final : public Component {
 public:
  const Vector2& referenceResolution() const { return referenceResolution_; }
  void referenceResolution(const Vector2& value);
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void matchWidthOrHeight(float value);

  // Screen pixels per layout unit on a screen of `screen` pixels.
  float ScaleFactor(const Vector2& screen) const;

  static void Reflect(TypeBuilder<CanvasScaler>& type);

 private:
  void RefreshCanvas();

  Vector2 referenceResolution_{1080.0f, 1920.0f};
  float matchWidthOrHeight_ = 0.0f;
};

}  // namespace engine
