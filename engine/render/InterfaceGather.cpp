/*
 * Flattens the canvases into one list of rectangles and text runs, in the order they are to be
 * drawn. GatherInterface sorts the root canvases and walks the objects of each depth first,
 * carrying the alpha of the groups above down the recursion. AddNotice appends its band and text
 * to the same list, so it must be called after GatherInterface to lie on top.
 */
#include "engine/render/InterfaceGather.h"

#include <algorithm>
#include <tuple>

#include "engine/core/ComponentTypes.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Counts on the anchor's values running in rows of three from the top left: 5 gives column 5 % 3 =
// 2 and row 5 / 3 = 1, which is {1.0, 0.5}, the right edge at half height.
TextPlacement PlacementOf(TextAnchor anchor) {
  const int index = static_cast<int>(anchor);
  const float columns[] = {0.0f, 0.5f, 1.0f};
  const float rows[] = {1.0f, 0.5f, 0.0f};
  return {columns[index % 3], rows[index / 3]};
}

// The alpha the enabled canvas groups on this very object multiply in.
float OwnGroupAlpha(const GameObject& object) {
  float alpha = 1.0f;
  for (const auto& component : object.components()) {
    if (!IsComponentOf<CanvasGroup>(*component)) continue;
    const auto& group = static_cast<const CanvasGroup&>(*component);
    if (group.enabled()) alpha *= group.alpha();
  }
  return alpha;
}

Color Faded(Color color, float alpha) {
  color.a *= alpha;
  return color;
}

Quad Rectangle(const std::array<Vector3, 4>& corners, const Color& color, QuadMode mode,
               TextureHandle texture = 0) {
  return {corners, {color, color, color, color}, mode, texture};
}

TextRun LabelRun(const Text& label, float alpha) {
  const RectTransform& rect = label.rectTransform();
  const auto corners = rect.GetWorldCorners();
  const Vector2 min(std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y));
  const Vector2 max(std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y));
  const float layoutHeight = rect.rect().height;
  // Turns the font size from layout units into screen ones: a rectangle 50 high that covers 100
  // gives 2, so size 14 becomes 28. A rectangle without height keeps the size as it is.
  const float pixelsPerUnit = layoutHeight > 0.0f ? (max.y - min.y) / layoutHeight : 1.0f;
  return {label.text(),
          static_cast<float>(label.fontSize()) * pixelsPerUnit,
          min,
          max,
          PlacementOf(label.alignment()),
          Faded(label.color(), alpha)};
}

void GatherElement(const GameObject& object, float alpha, SpriteTable& sprites,
                   std::vector<InterfaceItem>& items) {
  // Ending here leaves out the children too, so testing each object's own flag is enough.
  if (!object.activeSelf()) return;
  // Groups multiply down the tree: 0.5 inside 0.5 draws at 0.25.
  alpha *= OwnGroupAlpha(object);
  if (alpha <= 0.0f) return;
  for (const auto& component : object.components()) {
    if (IsComponentOf<Image>(*component)) {
      const auto& image = static_cast<const Image&>(*component);
      if (!image.enabled() || image.color().a * alpha <= 0.0f) continue;
      const TextureHandle texture = sprites.Find(image.sprite());
      items.push_back(Rectangle(image.rectTransform().GetWorldCorners(),
                                Faded(image.color(), alpha),
                                texture ? QuadMode::Textured : QuadMode::Plain, texture));
    } else if (IsComponentOf<Text>(*component)) {
      const auto& label = static_cast<const Text&>(*component);
      if (label.enabled() && !label.text().empty()) items.push_back(LabelRun(label, alpha));
    }
  }
  for (const Transform* child : object.transform().children())
    GatherElement(child->gameObject(), alpha, sprites, items);
}

}  // namespace

void GatherInterface(SpriteTable& sprites, std::vector<InterfaceItem>& items) {
  std::vector<Canvas*> roots;
  // Canvases below a root are reached by its walk; starting from them too would draw them twice.
  for (Canvas* canvas : FindObjectsOfType<Canvas>())
    if (canvas->enabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  // Lower sorting orders come first and so lie beneath; equal ones go by creation serial, lower
  // first.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return std::tuple(a->sortingOrder(), a->creationSerial()) <
           std::tuple(b->sortingOrder(), b->creationSerial());
  });
  for (Canvas* canvas : roots) {
    canvas->Refresh();
    GatherElement(canvas->gameObject(), 1.0f, sprites, items);
  }
}

void AddNotice(std::string_view text, std::vector<InterfaceItem>& items) {
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const float bottom = h * 0.3f, top = h * 0.7f;
  items.push_back(Rectangle({Vector3(0.0f, bottom, 0.0f), Vector3(0.0f, top, 0.0f),
                             Vector3(w, top, 0.0f), Vector3(w, bottom, 0.0f)},
                            Color{0.0f, 0.0f, 0.0f, 0.85f}, QuadMode::Plain));
  // Taken from the width but used on all four sides: 76.8 at 1280 by 720, which leaves the text y
  // 292.8 to 427.2.
  const float margin = w * 0.06f;
  // The size follows the width, 40 at 1120, and stops at 12 below a width of 336.
  items.push_back(TextRun{std::string(text), std::max(12.0f, w / 28.0f),
                          Vector2(margin, bottom + margin), Vector2(w - margin, top - margin),
                          TextPlacement{0.5f, 0.5f}, Color{1.0f, 0.85f, 0.4f, 1.0f}});
}

}  // namespace engine
