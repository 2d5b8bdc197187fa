/*
 * Draws one frame of the 3D world in fixed passes, with programs, meshes and targets that Build
 * must have made first. Render fills the shadow map, then draws into the target the lit meshes
 * that sample it, the sky, the blended effects and last the outlines, which go by way of a mask
 * texture. The passes share GL state: some rely on what an earlier one left or put back, so their
 * order and the resets at their ends matter.
 */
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
// Unit 0 stays free for the outline's mask, so the shadow map can keep its binding on unit 1.
constexpr int kShadowUnit = 1;

void BindTarget(GlRenderTarget* target, int width, int height) {
  if (target) {
    target->Bind(width, height);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }
}

void SetMatrix(GLint location, const glm::mat4& matrix) {
  glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(matrix));
}

}  // namespace

GlWorldRenderer::~GlWorldRenderer() {
  state_.DeleteVertexArray(emptyVao_);
}

bool GlWorldRenderer::Build(bool gles, int width, int height, std::string& error) {
  emptyVao_ = state_.NewVertexArray();
  if (!lit_.Build(kLitShader, gles, error) || !shadow_.Build(kSilhouetteShader, gles, error) ||
      !sky_.Build(kSkyShader, gles, error) || !mask_.Build(kSilhouetteShader, gles, error) ||
      !outline_.Build(kOutlineShader, gles, error))
    return false;
  // The uniforms no frame changes are set once.
  state_.UseProgram(lit_.id());
  // glUniform* writes into the program in use, and the values stay with that program, so each
  // group follows its own UseProgram.
  glUniform3fv(lit_[Uniform::SunDirection], 1, glm::value_ptr(kSunDirection));
  glUniform3fv(lit_[Uniform::SunColor], 1, glm::value_ptr(kSunColor));
  glUniform3fv(lit_[Uniform::Ambient], 1, glm::value_ptr(kAmbient));
  glUniform3fv(lit_[Uniform::FogColor], 1, glm::value_ptr(kHorizon));
  glUniform1i(lit_[Uniform::ShadowMap], kShadowUnit);
  state_.UseProgram(sky_.id());
  glUniform3fv(sky_[Uniform::Horizon], 1, glm::value_ptr(kHorizon));
  glUniform3fv(sky_[Uniform::Zenith], 1, glm::value_ptr(kZenith));
  state_.UseProgram(outline_.id());
  glUniform1i(outline_[Uniform::Mask], 0);
  glUniform4f(outline_[Uniform::Color], kOutlineColor.r, kOutlineColor.g, kOutlineColor.b,
              kOutlineColor.a);
  meshes_.UploadAll();
  shadowMap_.Bind(kShadowMapSize, kShadowMapSize);
  outlineMask_.Bind(width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return true;
}

void GlWorldRenderer::Clear() {
  glClearColor(kHorizon.r, kHorizon.g, kHorizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlWorldRenderer::Render(const DrawList& list, GlRenderTarget* target, GlFrameStats& stats) {
  const WorldView& view = *list.world;
  // The shadow pass binds its own framebuffer, so it runs before the target is bound; it also
  // leaves depth writes on, without which the clear below would not touch the depth buffer.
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

void GlWorldRenderer::DrawFullScreen(GlFrameStats& stats) {
  // A core profile context needs a vertex array bound to draw, even when no attribute is read from
  // it.
  state_.BindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
}

void GlWorldRenderer::DrawShadows(const DrawList& list, GlFrameStats& stats) {
  const GlPassTimer::Scope timing(timer_, Pass::Shadows);
  shadowMap_.Bind(kShadowMapSize, kShadowMapSize);
  state_.DepthTest(true);
  state_.DepthMask(true);
  glClear(GL_DEPTH_BUFFER_BIT);
  state_.PolygonOffsetFill(true);
  // Pushes the stored depths a little away from the sun, so that lit surfaces do not shadow
  // themselves through rounding.
  glPolygonOffset(2.0f, 4.0f);
  state_.UseProgram(shadow_.id());
  SetMatrix(shadow_[Uniform::ViewProjection], list.world->lightViewProjection);
  DrawBatches(list.shadowCasters, stats);
  state_.PolygonOffsetFill(false);
}

void GlWorldRenderer::DrawSky(const WorldView& view, GlFrameStats& stats) {
  const GlPassTimer::Scope timing(timer_, Pass::Sky);
  state_.DepthTest(true);
  // Lets through fragments at exactly the cleared depth, the far plane, which GL_LESS would
  // reject. Blending is still off from DrawMeshes.
  state_.DepthFunc(GL_LEQUAL);
  state_.DepthMask(false);
  state_.UseProgram(sky_.id());
  SetMatrix(sky_[Uniform::InverseViewProjection], glm::inverse(view.viewProjection));
  DrawFullScreen(stats);
  // DrawShadows and DrawEffects test depth without setting the function, so they rely on GL_LESS
  // being put back.
  state_.DepthFunc(GL_LESS);
  ++stats.triangles;
}

void GlWorldRenderer::DrawMeshes(const DrawList& list, GlFrameStats& stats) {
  const GlPassTimer::Scope timing(timer_, Pass::Meshes);
  const WorldView& view = *list.world;
  state_.DepthTest(true);
  state_.DepthFunc(GL_LESS);
  state_.DepthMask(true);
  state_.Blend(false);
  state_.UseProgram(lit_.id());
  SetMatrix(lit_[Uniform::ViewProjection], view.viewProjection);
  SetMatrix(lit_[Uniform::LightViewProjection], view.lightViewProjection);
  // A far clip plane of 200 ends the fog at 200 instead of 260, so the fog range closes no later
  // than where meshes are clipped.
  glUniform2f(lit_[Uniform::FogRange], kFogStart, std::min(kFogEnd, view.farClipPlane));
  glUniform3fv(lit_[Uniform::CameraPosition], 1, glm::value_ptr(view.eye));
  state_.BindTexture(kShadowUnit, shadowMap_.texture());
  DrawBatches(list.opaque, stats);
}

void GlWorldRenderer::DrawEffects(const DrawList& list, GlFrameStats& stats) {
  const GlPassTimer::Scope timing(timer_, Pass::Effects);
  state_.DepthTest(true);
  // Depth is tested but not written: meshes hide the quads behind them, while quads do not cut
  // into one another.
  state_.DepthMask(false);
  state_.Blend(true);
  const int callsBefore = quads_.drawCalls();
  quads_.Begin(list.world->viewProjection);
  state_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  DrawQuads(list.coveringEffects, stats);
  state_.BlendFunc(GL_SRC_ALPHA, GL_ONE);
  DrawQuads(list.additiveEffects, stats);
  // The batch keeps a running count, so only the calls added since callsBefore belong to this
  // pass.
  stats.drawCalls += quads_.drawCalls() - callsBefore;
  state_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  state_.DepthMask(true);
}

void GlWorldRenderer::DrawQuads(const std::vector<Quad>& quads, GlFrameStats& stats) {
  for (const Quad& quad : quads) quads_.Add(quad);
  // Flushed here because the caller changes the blend function next, which would otherwise apply
  // to these quads too.
  quads_.Flush();
  stats.triangles += 2 * quads.size();
}

void GlWorldRenderer::DrawOutlines(const DrawList& list, GlRenderTarget* target,
                                   GlFrameStats& stats) {
  if (!list.outlineFill) return;
  bool marked = false;
  for (const MeshBatch& batch : list.outlined) marked = marked || !batch.instances.empty();
  if (!marked) return;
  const GlPassTimer::Scope timing(timer_, Pass::Outline);
  const WorldView& view = *list.world;
  const int width = view.width, height = view.height;
  // The rim is worked out only inside the marked objects' screen rectangle: a pass over the
  // whole screen costs a software rasteriser more than the rest of the frame.
  const float rim = std::max(2.0f, static_cast<float>(height) / 240.0f);
  // At height 1080 the rim is 4.5 pixels, so the box grows by 6.5 and the cleared area by 12; at
  // 480 and below the rim stays at 2.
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
  state_.Scissor(true);
  glScissor(cleared->x, cleared->y, cleared->width, cleared->height);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glScissor(box->x, box->y, box->width, box->height);
  // Without a depth test the silhouette is whole even where other meshes stand in front, so the
  // outline shows through them.
  state_.DepthTest(false);
  state_.Blend(false);
  state_.UseProgram(mask_.id());
  SetMatrix(mask_[Uniform::ViewProjection], view.viewProjection);
  DrawBatches(list.outlined, stats);

  // The target is bound before the mask is sampled, as GL leaves reading a texture that is being
  // drawn into undefined. The scissor stays on the box, which keeps the full-screen triangle
  // inside it.
  BindTarget(target, width, height);
  state_.Blend(true);
  state_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  state_.UseProgram(outline_.id());
  state_.BindTexture(0, outlineMask_.texture());
  glUniform2f(outline_[Uniform::Texel], 1.0f / width, 1.0f / height);
  glUniform1f(outline_[Uniform::Width], rim);
  glUniform1f(outline_[Uniform::Fill], *list.outlineFill);
  DrawFullScreen(stats);
  // glClear obeys the scissor, so leaving it on would confine the next frame's clears to this box.
  state_.Scissor(false);
  state_.DepthTest(true);
}

}  // namespace engine::gl
