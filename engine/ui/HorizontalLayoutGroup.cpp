/*
 * Arranges the active children in a row at every LateUpdate. One walk over the children measures
 * the row, the alignment gives its left edge, and a second walk places each child from there. Both
 * walks must visit the same children, so they share one filter.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Children hang on the middle of the group's left edge, so their x runs along the row.
constexpr Vector2 kRowAnchor{0.0f, 0.5f};

// A row wider than the group gives a negative start unless aligned left: 140 in a group of 100
// starts at -40 for Right and -20 for Center, overhanging both sides equally.
float RowStart(HorizontalLayoutGroup::Alignment alignment, float groupWidth, float rowWidth) {
  switch (alignment) {
    case HorizontalLayoutGroup::Alignment::Left:
      return 0.0f;
    case HorizontalLayoutGroup::Alignment::Right:
      return groupWidth - rowWidth;
    case HorizontalLayoutGroup::Alignment::Center:
      break;
  }
  return (groupWidth - rowWidth) * 0.5f;
}

// Written only when it differs: every write lays out the child's subtree again.
void Place(RectTransform& child, const Vector2& anchoredPosition) {
  if (child.anchorMin() != kRowAnchor) child.anchorMin(kRowAnchor);
  if (child.anchorMax() != kRowAnchor) child.anchorMax(kRowAnchor);
  if (child.anchoredPosition() != anchoredPosition) child.anchoredPosition(anchoredPosition);
}

}  // namespace

void HorizontalLayoutGroup::LateUpdate() {
  Arrange();
}

void HorizontalLayoutGroup::Arrange() {
  // Two walks over the children instead of a list of them: this runs every frame.
  const auto forEachInRow = [this](auto&& visit) {
    for (Transform* child : transform().children()) {
      GameObject& object = child->gameObject();
      if (!object.activeSelf()) continue;
      if (auto* rect = object.GetComponent<RectTransform>()) visit(*rect);
    }
  };
  int count = 0;
  float rowWidth = 0.0f;
  forEachInRow([&](const RectTransform& child) {
    // Place brings both anchors of a child together, so its sizeDelta is its full size.
    rowWidth += child.sizeDelta().x;
    ++count;
  });
  // With no children the spacing term below would count -1 gaps.
  if (count == 0) return;
  rowWidth += spacing * static_cast<float>(count - 1);

  const float groupWidth = RectTransform::Of(gameObject()).rect().width;
  float left = RowStart(childAlignment, groupWidth, rowWidth);
  forEachInRow([&](RectTransform& child) {
    const Vector2 size = child.sizeDelta();
    const Vector2& pivot = child.pivot();
    // The position is that of the pivot. In a centred group of 300 with spacing 10, children 50
    // and 100 wide make a row of 160 starting at 70; with middle pivots they land at x 95 and 180.
    // Vertically, a pivot at the bottom of a child 40 high gives -20, which centres it.
    Place(child, {left + pivot.x * size.x, (pivot.y - 0.5f) * size.y});
    left += size.x + spacing;
  });
}

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& type) {
  type.Field("spacing", &HorizontalLayoutGroup::spacing)
      .Field("childAlignment", &HorizontalLayoutGroup::childAlignment);
}

namespace {
const ComponentRegistration<HorizontalLayoutGroup> registration{"HorizontalLayoutGroup"};
const EnumRegistration<HorizontalLayoutGroup::Alignment> alignmentRegistration{
    "HorizontalLayoutGroup.Alignment",
    {{"Left", HorizontalLayoutGroup::Alignment::Left},
     {"Center", HorizontalLayoutGroup::Alignment::Center},
     {"Right", HorizontalLayoutGroup::Alignment::Right}}};
}  // namespace

}  // namespace engine
