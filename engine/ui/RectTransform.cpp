/*
 * Computes an element's rectangle from its parent's and keeps the Transform's local x and y in
 * step with it, in both directions. WriteTransform stores the anchored position plus the anchor
 * offset in the Transform and remembers what it wrote; TakeUpTransformMove compares against that
 * and turns a move made on the Transform itself into a new anchored position. Changes to anchors,
 * pivot or size place the whole subtree again, while hit tests and world corners place the
 * ancestors first.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <glm/common.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* own = object.GetComponent<RectTransform>()) return *own;
  return object.AddComponent<RectTransform>();
}

void RectTransform::anchorMin(const Vector2& value) {
  anchorMin_ = value;
  // A pending move of the Transform is taken up only now, after the anchor changed; it still comes
  // out right because it is measured from the stored `placedOffset_`, not from the new anchors.
  PlaceSubtree(ParentRect());
}

void RectTransform::anchorMax(const Vector2& value) {
  anchorMax_ = value;
  PlaceSubtree(ParentRect());
}

void RectTransform::pivot(const Vector2& value) {
  pivot_ = value;
  PlaceSubtree(ParentRect());
}

void RectTransform::sizeDelta(const Vector2& value) {
  sizeDelta_ = value;
  PlaceSubtree(ParentRect());
}

Vector2 RectTransform::anchoredPosition() const {
  // Placing first lets a move made on the Transform show in the answer.
  PlaceIn(ParentRect());
  return anchoredPosition_;
}

void RectTransform::anchoredPosition(const Vector2& value) {
  TakeUpTransformMove();
  anchoredPosition_ = value;
  // The subtree needs no placing: the element's rectangle is relative to its pivot and does not
  // depend on the anchored position.
  WriteTransform(ParentRect());
}

const RectTransform* RectTransform::ParentRectTransform() const {
  const Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
}

// An element whose parent is no interface element lays out against an empty rectangle at the
// parent's origin: its size is its sizeDelta and its anchored position its local position.
Rect RectTransform::ParentRect() const {
  const RectTransform* parent = ParentRectTransform();
  return parent ? parent->rect() : Rect{};
}

Rect RectTransform::rect() const {
  return RectIn(ParentRect());
}

Rect RectTransform::RectIn(const Rect& parentRect) const {
  // In a parent 400 wide, anchors at 0.25 and 0.75 with a sizeDelta of 20 give 400 * 0.5 + 20 =
  // 220; a middle pivot then puts the left edge at -110.
  const Vector2 size = parentRect.size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

// Where the pivot sits, in the parent's space, when the anchored position is zero: the point
// between the anchors that divides them as the pivot divides the element.
Vector2 RectTransform::AnchorOffsetIn(const Rect& parentRect) const {
  return parentRect.min() + parentRect.size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
}

void RectTransform::TakeUpTransformMove() const {
  // Before the first placement, or under a new parent, the remembered offset says nothing about
  // the local position. The anchored position then stands and the Transform is rewritten from it.
  if (!placed_ || placedParent_.Get() != transform().parent()) return;
  const Vector2 local(transform().localPosition());
  if (local == placedLocal_) return;
  // With an offset of 50, a Transform moved to 80 means an anchored position of 30.
  anchoredPosition_ = local - placedOffset_;
  placedLocal_ = local;
}

void RectTransform::WriteTransform(const Rect& parentRect) const {
  const Vector2 offset = AnchorOffsetIn(parentRect);
  const Vector2 wanted = anchoredPosition_ + offset;
  Vector3 local = transform().localPosition();
  // Only x and y belong to the layout; z keeps whatever the Transform holds.
  if (local.x != wanted.x || local.y != wanted.y) {
    local.x = wanted.x;
    local.y = wanted.y;
    transform().localPosition(local);
  }
  placed_ = true;
  placedParent_ = transform().parent();
  placedOffset_ = offset;
  placedLocal_ = wanted;
}

void RectTransform::PlaceIn(const Rect& parentRect) const {
  // Must come before the write, which would otherwise overwrite the move and lose it.
  TakeUpTransformMove();
  WriteTransform(parentRect);
}

// Goes up to the highest element in an unbroken chain of elements and places from there down,
// since world points pass through every parent's Transform.
Rect RectTransform::PlaceWithAncestors() const {
  const RectTransform* parent = ParentRectTransform();
  const Rect parentRect = parent ? parent->PlaceWithAncestors() : Rect{};
  PlaceIn(parentRect);
  return RectIn(parentRect);
}

void RectTransform::PlaceSubtree(const Rect& parentRect) const {
  PlaceIn(parentRect);
  const Rect own = RectIn(parentRect);
  for (const Transform* child : transform().children()) {
    // The walk stops at a child that is no element. Elements below it lay out against an empty
    // rectangle, so this one's size does not reach them.
    if (const auto* element = child->gameObject().GetComponent<RectTransform>())
      element->PlaceSubtree(own);
  }
}

void RectTransform::FitToScreen(const Vector2& centre, const Vector2& size) {
  TakeUpTransformMove();  // so the placement below does not take it up over the centre
  // With both anchors on the parent's lower-left corner the size is exactly `size`, and under no
  // parent element the local position is exactly `centre`.
  anchorMin_ = Vector2(0.0f);
  anchorMax_ = Vector2(0.0f);
  pivot_ = Vector2(0.5f);
  sizeDelta_ = size;
  anchoredPosition_ = centre;
  PlaceSubtree(ParentRect());
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const Rect local = PlaceWithAncestors();
  const Transform& own = transform();
  // Lower left, upper left, upper right, lower right, in the element's own axes.
  return {own.TransformPoint({local.x, local.y, 0.0f}),
          own.TransformPoint({local.x, local.y + local.height, 0.0f}),
          own.TransformPoint({local.x + local.width, local.y + local.height, 0.0f}),
          own.TransformPoint({local.x + local.width, local.y, 0.0f})};
}

Rect RectTransform::PixelAdjustedRect() const {
  const std::array<Vector3, 4> corners = GetWorldCorners();
  Vector2 min(corners[0]);
  Vector2 max(corners[0]);
  for (const Vector3& corner : corners) {
    min = glm::min(min, Vector2(corner));
    max = glm::max(max, Vector2(corner));
  }
  const auto toPixel = [](const Vector2& point) {
    return Vector2(std::nearbyint(point.x), std::nearbyint(point.y));
  };
  // The bounds of the four corners, which also covers a rotated element. Edges are rounded rather
  // than the size: 10.4 to 20.6 becomes 10 to 21, 11 wide.
  return Rect::MinMax(toPixel(min), toPixel(max));
}

bool RectTransform::ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const {
  PlaceWithAncestors();
  return LocalPointUnder(screenPoint, localPoint);
}

bool RectTransform::ContainsScreenPoint(const Vector2& screenPoint) const {
  const Rect own = PlaceWithAncestors();
  Vector2 local;
  return LocalPointUnder(screenPoint, local) && own.Contains(local);
}

// Reads the Transform as it stands, so callers place the element and its ancestors first. The
// point may lie outside the rectangle.
bool RectTransform::LocalPointUnder(const Vector2& screenPoint, Vector2& localPoint) const {
  const Transform& own = transform();
  // The screen looks along +z: follow that line from the point to the element's plane.
  const Vector3 normal = own.forward();
  // An element seen edge-on never meets the line at one point, and the division below would blow
  // up.
  if (std::abs(normal.z) < 1e-6f) return false;
  const Vector3 from(screenPoint, 0.0f);
  // Solves for the z at which the offset from the element's position is perpendicular to the
  // normal; an unrotated element at z 5 gives 5.
  const float along = glm::dot(own.position() - from, normal) / normal.z;
  localPoint = Vector2(own.InverseTransformPoint(from + Vector3(0.0f, 0.0f, along)));
  return true;
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
  // The remembered placement is left out, as WriteTransform sets it anew at each placement.
  type.Field("anchorMin", &RectTransform::anchorMin_)
      .Field("anchorMax", &RectTransform::anchorMax_)
      .Field("pivot", &RectTransform::pivot_)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta_);
}

namespace {
const ComponentRegistration<RectTransform> registration{"RectTransform"};
}  // namespace

}  // namespace engine
