#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/ui/Rect.h"

namespace engine {

class GameObject;
template <typename T>
class TypeBuilder;

// The rectangle an interface element fills, laid out relative to its parent's rectangle. Its
// corners hang on anchors: points of the parent's rectangle given as fractions of it
// (`anchorMin`, `anchorMax`). The element's pivot (a fraction of its own rectangle) sits
// `anchoredPosition` away from the anchors' reference point, and `sizeDelta` is how much
// larger than the span between the anchors it is. All of this is in layout units, which the
// canvas maps to screen pixels.
//
// The element's position lives in its object's Transform: the RectTransform writes the
// Transform's local x and y (never z, rotation or scale) from the layout, so the Transform's
// world position on an overlay canvas is in screen pixels. Moving the Transform directly (say,
// putting an aim mark under a finger) moves the element: the next read of the layout takes the
// Transform's position up as the new anchored position. Changing an element's rectangle lays
// out everything under it at once; the anchored position survives a change of parent.
class RectTransform final : public Component {
 public:
  // The object's RectTransform, added when it has none.
  static RectTransform& Of(GameObject& object);

  const Vector2& anchorMin() const { return anchorMin_; }
  void anchorMin(const Vector2& value);
  const Vector2& anchorMax() const { return anchorMax_; }
  void anchorMax(const Vector2& value);
  const Vector2& pivot() const { return pivot_; }
  void pivot(const Vector2& value);
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void sizeDelta(const Vector2& value);
  Vector2 anchoredPosition() const;
  void anchoredPosition(const Vector2& value);

  // The element's rectangle in its own layout units, measured from its pivot.
  Rect rect() const;
  // Lower-left, upper-left, upper-right, lower-right corners in world space, which on an
  // overlay canvas is screen pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The screen area the element covers, in screen pixels from the lower-left corner, its edges
  // rounded to whole pixels.
  Rect PixelAdjustedRect() const;
  // The point of the element's plane under a screen point, in its layout units from its
  // pivot; false when the element is turned edge-on to the screen.
  bool ScreenPointToLocalPoint(const Vector2& screenPoint, Vector2& localPoint) const;
  bool ContainsScreenPoint(const Vector2& screenPoint) const;

  static void Reflect(TypeBuilder<RectTransform>& type);

 private:
  friend class Canvas;

  const RectTransform* ParentRectTransform() const;
  Rect ParentRect() const;
  // The layout inside a parent rect already worked out, so that walks down the hierarchy
  // compute each rect once.
  Rect RectIn(const Rect& parentRect) const;
  Vector2 AnchorOffsetIn(const Rect& parentRect) const;
  // Takes up a move made through the Transform since the last placement.
  void TakeUpTransformMove() const;
  void WriteTransform(const Rect& parentRect) const;
  void PlaceIn(const Rect& parentRect) const;
  // Places the ancestors and then this element, top-down; returns this element's rect.
  Rect PlaceWithAncestors() const;
  void PlaceSubtree(const Rect& parentRect) const;
  // The plane intersection of ScreenPointToLocalPoint, on a placed element.
  bool LocalPointUnder(const Vector2& screenPoint, Vector2& localPoint) const;
  // A root canvas fills the screen: centred on it, `size` layout units large.
  void FitToScreen(const Vector2& centre, const Vector2& size);

  Vector2 anchorMin_{0.5f};
  Vector2 anchorMax_{0.5f};
  Vector2 pivot_{0.5f};
  mutable Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f};

  // What the last placement wrote, to tell a move made through the Transform from our own.
  mutable bool placed_ = false;
  mutable Ref<Transform> placedParent_;
  mutable Vector2 placedOffset_{0.0f};
  mutable Vector2 placedLocal_{0.0f};
};

}  // namespace engine
