/*
 * Builds canvases and elements in code for UI tests and compares the resulting geometry within a
 * tolerance. A test makes a canvas first, then hangs elements under it, describing each with a
 * Layout whose defaults it overrides where needed. The comparison helpers return gtest assertion
 * results, so they go inside EXPECT_TRUE and explain a mismatch with both values.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/math/Vector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/ScreenSize.h"

namespace engine::ui_test {

using testing::ScreenSize;

// The defaults describe a 100 x 100 element centred in its parent. Designated initialisers must
// follow the order of declaration, so reordering these fields breaks callers such as MakeBox.
struct Layout {
  Vector2 anchorMin{0.5f};
  Vector2 anchorMax{0.5f};
  Vector2 pivot{0.5f};
  Vector2 anchoredPosition{0.0f};
  Vector2 sizeDelta{100.0f};
};

// The RectTransform is requested before the Canvas is added; the call is made for its effect on
// the object, and its result is dropped.
inline GameObject& MakeCanvas(const std::string& name = "Canvas") {
  GameObject& object = GameObject::Create(name);
  RectTransform::Of(object);
  object.AddComponent<Canvas>();
  return object;
}

// A canvas laid out for the 1080 x 1920 reference, matching `match` of width and height.
inline GameObject& MakeScaledCanvas(float match) {
  GameObject& object = GameObject::Create("Canvas");
  RectTransform::Of(object);
  object.AddComponent<CanvasScaler>().matchWidthOrHeight(match);
  object.AddComponent<Canvas>();
  return object;
}

// The object is parented before it gets its RectTransform, and the layout is applied last, field
// by field, so nothing in the Layout is left at the component's own default.
inline GameObject& MakeElement(GameObject& parent, const std::string& name, const Layout& layout) {
  GameObject& object = GameObject::Create(name);
  object.transform().SetParent(&parent.transform(), false);
  RectTransform& rect = object.AddComponent<RectTransform>();
  rect.anchorMin(layout.anchorMin);
  rect.anchorMax(layout.anchorMax);
  rect.pivot(layout.pivot);
  rect.anchoredPosition(layout.anchoredPosition);
  rect.sizeDelta(layout.sizeDelta);
  return object;
}

// An element of `size` centred `offset` layout units from its parent's centre.
inline GameObject& MakeBox(GameObject& parent, const std::string& name, Vector2 offset,
                           Vector2 size) {
  return MakeElement(parent, name, {.anchoredPosition = offset, .sizeDelta = size});
}

// Each axis is compared separately and a difference equal to the tolerance still passes. A NaN
// coordinate fails, because comparisons with NaN are false.
inline ::testing::AssertionResult Near(const Vector2& actual, const Vector2& expected,
                                       float tolerance = 1e-3f) {
  if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
    return ::testing::AssertionSuccess();
  std::ostringstream text;
  text << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", " << expected.y
       << ")";
  return ::testing::AssertionFailure() << text.str();
}

// Compares the corner and the size, each within the tolerance, so the opposite corner may be off
// by up to twice as much.
inline ::testing::AssertionResult Near(const Rect& actual, const Rect& expected,
                                       float tolerance = 1e-3f) {
  if (Near(actual.min(), expected.min(), tolerance) &&
      Near(actual.size(), expected.size(), tolerance))
    return ::testing::AssertionSuccess();
  std::ostringstream text;
  text << "rect (" << actual.x << ", " << actual.y << ", " << actual.width << ", " << actual.height
       << ") is not (" << expected.x << ", " << expected.y << ", " << expected.width << ", "
       << expected.height << ")";
  return ::testing::AssertionFailure() << text.str();
}

// Reduces the transform's position to two components. For an element on a screen canvas these are
// pixels, not the layout units that Layout takes.
inline Vector2 ScreenPosition(const GameObject& object) {
  return Vector2(object.transform().position());
}

}  // namespace engine::ui_test
