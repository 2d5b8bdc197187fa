#include "engine/render/gl/GlInterfaceRenderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <tuple>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/ComponentTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::gl {
namespace {

// Shipped with the content, so every machine draws the same letters.
constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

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

}  // namespace

GlInterfaceRenderer::GlInterfaceRenderer(GlQuadBatch& quads, GlTextures& textures)
    : quads_(quads), textures_(textures) {}

bool GlInterfaceRenderer::Build(std::string& error) {
  return font_.Load((Engine::Current().config().contentRoot / kFontFile).string(), error);
}

void GlInterfaceRenderer::Render(int width, int height, GlFrameStats& stats) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : FindObjectsOfType<Canvas>())
    if (canvas->enabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return std::tuple(a->sortingOrder(), a->creationSerial()) <
           std::tuple(b->sortingOrder(), b->creationSerial());
  });
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const int callsBefore = quads_.drawCalls();
  // The interface is drawn flat: an element's depth never clips it. The off-screen indicator,
  // for one, sets its marker at the depth of what it points at.
  glm::mat4 overlay = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
  overlay[2][2] = 0.0f;
  quads_.Begin(overlay);
  for (Canvas* canvas : roots) {
    canvas->Refresh();
    DrawElement(canvas->gameObject(), 1.0f, stats);
  }
  quads_.Flush();
  stats.drawCalls += quads_.drawCalls() - callsBefore;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlInterfaceRenderer::DrawNotice(std::string_view text, int width, int height,
                                     GlFrameStats& stats) {
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const int callsBefore = quads_.drawCalls();
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  quads_.Begin(glm::ortho(0.0f, w, 0.0f, h));
  const float bottom = h * 0.3f, top = h * 0.7f;
  quads_.Add({Vector3(0.0f, bottom, 0.0f), Vector3(0.0f, top, 0.0f), Vector3(w, top, 0.0f),
              Vector3(w, bottom, 0.0f)},
             Color{0.0f, 0.0f, 0.0f, 0.85f}, QuadMode::Plain);
  stats.triangles += 2;
  const float margin = w * 0.06f;
  font_.Draw(quads_, text, std::max(12.0f, w / 28.0f), Vector2(margin, bottom + margin),
             Vector2(w - margin, top - margin), TextPlacement{0.5f, 0.5f},
             Color{1.0f, 0.85f, 0.4f, 1.0f});
  quads_.Flush();
  stats.drawCalls += quads_.drawCalls() - callsBefore;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void GlInterfaceRenderer::DrawElement(GameObject& object, float alpha, GlFrameStats& stats) {
  if (!object.activeSelf()) return;
  alpha *= OwnGroupAlpha(object);
  if (alpha <= 0.0f) return;
  for (std::size_t i = 0; i < object.components().size(); ++i) {
    const Component& component = *object.components()[i];
    if (IsComponentOf<Image>(component)) {
      const auto& image = static_cast<const Image&>(component);
      if (!image.enabled() || image.color().a * alpha <= 0.0f) continue;
      const auto corners = image.rectTransform().GetWorldCorners();
      const GLuint texture = textures_.Find(image.sprite());
      quads_.Add(corners, Faded(image.color(), alpha),
                 texture ? QuadMode::Textured : QuadMode::Plain, texture);
      stats.triangles += 2;
    } else if (IsComponentOf<Text>(component)) {
      const auto& label = static_cast<const Text&>(component);
      if (!label.enabled() || label.text().empty()) continue;
      const RectTransform& rect = label.rectTransform();
      const auto corners = rect.GetWorldCorners();
      const Vector2 min(std::min(corners[0].x, corners[2].x), std::min(corners[0].y, corners[2].y));
      const Vector2 max(std::max(corners[0].x, corners[2].x), std::max(corners[0].y, corners[2].y));
      const float layoutHeight = rect.rect().height;
      const float pixelsPerUnit = layoutHeight > 0.0f ? (max.y - min.y) / layoutHeight : 1.0f;
      font_.Draw(quads_, label.text(), static_cast<float>(label.fontSize()) * pixelsPerUnit, min,
                 max, PlacementOf(label.alignment()), Faded(label.color(), alpha));
    }
  }
  for (Transform* child : object.transform().children())
    DrawElement(child->gameObject(), alpha, stats);
}

}  // namespace engine::gl
