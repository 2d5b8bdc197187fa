#include "engine/render/gl/GlInterfaceRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace engine::gl {
namespace {

// Shipped with the content, so every machine draws the same letters.
constexpr const char* kFontFile = "fonts/DejaVuSans-Bold.ttf";

}  // namespace

bool GlInterfaceRenderer::Build(std::string& error) {
  return font_.Load((Engine::Current().config().contentRoot / kFontFile).string(), error);
}

void GlInterfaceRenderer::Render(const std::vector<InterfaceItem>& items, int width, int height,
                                 GlFrameStats& stats) {
  const GlPassTimer::Scope timing(timer_, Pass::Interface);
  state_.DepthTest(false);
  state_.Blend(true);
  state_.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const int callsBefore = quads_.drawCalls();
  // The interface is drawn flat: an element's depth never clips it. The off-screen indicator,
  // for one, sets its marker at the depth of what it points at.
  glm::mat4 overlay = glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height));
  overlay[2][2] = 0.0f;
  quads_.Begin(overlay);
  for (const InterfaceItem& item : items) {
    if (const Quad* quad = std::get_if<Quad>(&item)) {
      quads_.Add(*quad);
      stats.triangles += 2;
    } else {
      font_.Draw(quads_, std::get<TextRun>(item));
    }
  }
  quads_.Flush();
  stats.drawCalls += quads_.drawCalls() - callsBefore;
  state_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

}  // namespace engine::gl
