#include "engine/render/gl/GlWorldRenderer.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Sun.h"
#include "engine/render/gl/GlScreenBounds.h"

namespace engine::gl {
namespace {

// One palette for the whole game: a warm afternoon over a desert road.
const Vector3 kSunColor{1.0f, 0.93f, 0.8f};
const Vector3 kAmbient{0.42f, 0.46f, 0.55f};
const Vector3 kHorizon{0.86f, 0.82f, 0.74f};
const Vector3 kZenith{0.27f, 0.53f, 0.9f};
const Color kOutlineColor{1.0f, 0.86f, 0.2f, 1.0f};
constexpr int kShadowMapSize = 1024;
constexpr float kFogStart = 60.0f;
constexpr float kFogEnd = 260.0f;

void BindTarget(GlRenderTarget* target, int width, int height) {
  if (target) {
    target->Bind(width, height);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }
}

}  // namespace

GlWorldRenderer::~GlWorldRenderer() {
  if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

bool GlWorldRenderer::Build(bool gles, std::string& error) {
  glGenVertexArrays(1, &emptyVao_);
  return lit_.Build(kLitShader, gles, error) && shadow_.Build(kSilhouetteShader, gles, error) &&
         sky_.Build(kSkyShader, gles, error) && mask_.Build(kSilhouetteShader, gles, error) &&
         outline_.Build(kOutlineShader, gles, error);
}

void GlWorldRenderer::Clear() {
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlWorldRenderer::Render(const DrawList& list, GlRenderTarget* target, GlFrameStats& stats) {
  const WorldView& view = *list.world;
  DrawShadows(list, stats);
  BindTarget(target, view.width, view.height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawMeshes(list, stats);
  // After the meshes, so the sky is shaded only where nothing covers it.
  DrawSky(view, stats);
  DrawEffects(list, stats);
  DrawOutlines(list, target, stats);
}

void GlWorldRenderer::DrawBatches(const std::vector<MeshBatch>& batches, GlFrameStats& stats) {
  for (const MeshBatch& batch : batches) {
    if (batch.instances.empty()) continue;
    stats.triangles += meshes_.Draw(*batch.mesh, batch.instances);
    ++stats.drawCalls;
  }
}

void GlWorldRenderer::DrawShadows(const DrawList& list, GlFrameStats& stats) {
  shadowMap_.Bind(kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadow_.Use();
  glUniformMatrix4fv(shadow_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(list.world->lightViewProjection));
  DrawBatches(list.shadowCasters, stats);
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlWorldRenderer::DrawSky(const WorldView& view, GlFrameStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_.Use();
  glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(view.viewProjection)));
  glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
  glUniform3fv(sky_.Uniform("uZenith"), 1, glm::value_ptr(kZenith));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  ++stats.drawCalls;
  ++stats.triangles;
}

void GlWorldRenderer::DrawMeshes(const DrawList& list, GlFrameStats& stats) {
  const WorldView& view = *list.world;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view.viewProjection));
  glUniformMatrix4fv(lit_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view.lightViewProjection));
  glUniform3fv(lit_.Uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
  glUniform3fv(lit_.Uniform("uSunColor"), 1, glm::value_ptr(kSunColor));
  glUniform3fv(lit_.Uniform("uAmbient"), 1, glm::value_ptr(kAmbient));
  glUniform3fv(lit_.Uniform("uFogColor"), 1, glm::value_ptr(kHorizon));
  glUniform2f(lit_.Uniform("uFogRange"), kFogStart, std::min(kFogEnd, view.farClipPlane));
  glUniform3fv(lit_.Uniform("uCameraPosition"), 1, glm::value_ptr(view.eye));
  glUniform1i(lit_.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  glActiveTexture(GL_TEXTURE0);
  DrawBatches(list.opaque, stats);
}

void GlWorldRenderer::DrawEffects(const DrawList& list, GlFrameStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  const int callsBefore = quads_.drawCalls();
  quads_.Begin(list.world->viewProjection);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawQuads(list.coveringEffects, stats);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  DrawQuads(list.additiveEffects, stats);
  stats.drawCalls += quads_.drawCalls() - callsBefore;
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

void GlWorldRenderer::DrawQuads(const std::vector<Quad>& quads, GlFrameStats& stats) {
  for (const Quad& quad : quads) quads_.Add(quad);
  quads_.Flush();
  stats.triangles += 2 * quads.size();
}

void GlWorldRenderer::DrawOutlines(const DrawList& list, GlRenderTarget* target,
                                   GlFrameStats& stats) {
  if (!list.outlineFill) return;
  bool marked = false;
  for (const MeshBatch& batch : list.outlined) marked = marked || !batch.instances.empty();
  if (!marked) return;
  const WorldView& view = *list.world;
  const int width = view.width, height = view.height;
  // The rim is worked out only inside the marked objects' screen rectangle: a pass over the
  // whole screen costs a software rasteriser more than the rest of the frame.
  const float rim = std::max(2.0f, static_cast<float>(height) / 240.0f);
  ScreenBounds bounds;
  for (const MeshBatch& batch : list.outlined)
    for (const MeshInstance& instance : batch.instances)
      bounds.Add(*batch.mesh, view.viewProjection * instance.model, width, height);
  const auto box = bounds.Pixels(rim + 2.0f, width, height);
  if (!box) return;
  // The rim looks up to its own width beyond the box, so the mask is cleared that much wider:
  // what an earlier frame left there would draw a stray stroke along the box's edge.
  const auto cleared = bounds.Pixels(2.0f * rim + 3.0f, width, height);

  outlineMask_.Bind(width, height);
  glEnable(GL_SCISSOR_TEST);
  glScissor(cleared->x, cleared->y, cleared->width, cleared->height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(box->x, box->y, box->width, box->height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  mask_.Use();
  glUniformMatrix4fv(mask_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(view.viewProjection));
  DrawBatches(list.outlined, stats);

  BindTarget(target, width, height);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  outline_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, outlineMask_.texture());
  glUniform1i(outline_.Uniform("uMask"), 0);
  glUniform2f(outline_.Uniform("uTexel"), 1.0f / width, 1.0f / height);
  glUniform1f(outline_.Uniform("uWidth"), rim);
  glUniform1f(outline_.Uniform("uFill"), *list.outlineFill);
  glUniform4f(outline_.Uniform("uColor"), kOutlineColor.r, kOutlineColor.g, kOutlineColor.b,
              kOutlineColor.a);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  ++stats.drawCalls;
  glEnable(GL_DEPTH_TEST);
}

}  // namespace engine::gl
