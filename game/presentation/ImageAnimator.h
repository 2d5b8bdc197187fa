#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Slides an interface element in from a screen edge: it jumps `distanceFromStart` towards the
// edge and glides back to where it was when the scene made it, on scaled time.
class ImageAnimator : public engine::Behaviour {
 public:
  enum class Edge { TOP = 0, BOTTOM = 1, RIGHT = 2, LEFT = 3 };

  engine::Ref<engine::CanvasGroup> imageResource;
  Edge desiredEdge = Edge::TOP;
  float distanceFromStart = 50.0f;  // layout units
  // Slide in every time this component is enabled.
  bool onEnabled = false;

  void Awake() override;
  void OnEnable() override;

  // Jumps from wherever the element is now, so a slide started while another is under way
  // begins beyond the element's current position; every slide still ends at the start.
  void FadeInPlace();

  static void Reflect(engine::TypeBuilder<ImageAnimator>& type);

 private:
  engine::Ref<engine::RectTransform> rect;
  engine::Vector2 startPosition{0.0f};
  bool fadeState = false;  // flips at every slide-in
};

}  // namespace game
