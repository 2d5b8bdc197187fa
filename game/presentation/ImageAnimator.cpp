/*
 * Pushes an interface element out by an offset and tweens it back to its resting place. Awake
 * resolves the element's rect and records that place, which has to happen before the first slide
 * because every slide ends there. A slide comes from a call to FadeInPlace, which OnEnable makes
 * when onEnabled is set.
 */
#include "game/presentation/ImageAnimator.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/UiTweens.h"

namespace game {
namespace {

constexpr float kSlideSeconds = 0.5f;

// Positive y is towards the top edge and positive x towards the right. A value outside the
// enumeration gives no offset.
engine::Vector2 TowardsEdge(ImageAnimator::Edge edge, float distance) {
  switch (edge) {
    case ImageAnimator::Edge::TOP:
      return {0.0f, distance};
    case ImageAnimator::Edge::BOTTOM:
      return {0.0f, -distance};
    case ImageAnimator::Edge::RIGHT:
      return {distance, 0.0f};
    case ImageAnimator::Edge::LEFT:
      return {-distance, 0.0f};
  }
  return {0.0f, 0.0f};
}

}  // namespace

void ImageAnimator::Awake() {
  // Without an imageResource rect stays empty, and FadeInPlace then moves nothing.
  if (!imageResource) return;
  rect = &engine::RectTransform::Of(imageResource->gameObject());
  startPosition = rect->anchoredPosition();
}

void ImageAnimator::OnEnable() {
  if (onEnabled) FadeInPlace();
}

void ImageAnimator::FadeInPlace() {
  fadeState = !fadeState;
  if (!rect) return;
  // With TOP, a distance of 50 and a start of (0, 0) the element jumps to (0, 50); a second call
  // while it is at (0, 20) sends it to (0, 70).
  rect->anchoredPosition(rect->anchoredPosition() + TowardsEdge(desiredEdge, distanceFromStart));
  engine::Tweens::AnchorPos(*rect, startPosition, kSlideSeconds);
}

void ImageAnimator::Reflect(engine::TypeBuilder<ImageAnimator>& type) {
  type.Field("imageResource", &ImageAnimator::imageResource)
      .Field("desiredEdge", &ImageAnimator::desiredEdge)
      .Field("distanceFromStart", &ImageAnimator::distanceFromStart)
      .Field("onEnabled", &ImageAnimator::onEnabled)
      .Method("FadeInPlace", &ImageAnimator::FadeInPlace);
}

namespace {

const engine::EnumRegistration<ImageAnimator::Edge> edgeRegistration{
    "ImageAnimator.Edge",
    {{"TOP", ImageAnimator::Edge::TOP},
     {"BOTTOM", ImageAnimator::Edge::BOTTOM},
     {"RIGHT", ImageAnimator::Edge::RIGHT},
     {"LEFT", ImageAnimator::Edge::LEFT}}};
const engine::ComponentRegistration<ImageAnimator> registration{"ImageAnimator"};

}  // namespace
}  // namespace game
