#include "engine/render/gl/GlWorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/gl/GlScreenBounds.h"

namespace engine::gl {
namespace {

// One palette for the whole game: a warm afternoon over a desert road.
const Vector3 kSunDirection = glm::normalize(Vector3(-0.35f, 0.85f, -0.4f));  // towards the sun
const Vector3 kSunColor{1.0f, 0.93f, 0.8f};
const Vector3 kAmbient{0.42f, 0.46f, 0.55f};
const Vector3 kHorizon{0.86f, 0.82f, 0.74f};
const Vector3 kZenith{0.27f, 0.53f, 0.9f};
const Color kOutlineColor{1.0f, 0.86f, 0.2f, 1.0f};
constexpr int kShadowMapSize = 1024;
constexpr float kShadowHalfExtent = 30.0f;  // scene units round the camera's focus
constexpr float kFogStart = 60.0f;
constexpr float kFogEnd = 260.0f;

glm::mat4 CameraTransform(const Camera& camera) {
  const Transform& eye = camera.transform();
  return glm::translate(glm::mat4(1.0f), eye.position()) * glm::mat4_cast(eye.rotation());
}

glm::mat4 ViewProjection(const Camera& camera, float aspect) {
  const glm::mat4 projection = glm::perspectiveLH_NO(camera.fieldOfView() * kDeg2Rad, aspect,
                                                     camera.nearClipPlane(), camera.farClipPlane());
  return projection * glm::inverse(CameraTransform(camera));
}

// The sun's view of the ground ahead of the camera, where the cars are.
glm::mat4 LightViewProjection(const Camera& camera) {
  const Vector3 eye = camera.transform().position();
  Vector3 focus = eye + camera.forward() * (kShadowHalfExtent * 0.8f);
  focus.y = 0.0f;
  const glm::mat4 view =
      glm::lookAtLH(focus + kSunDirection * 80.0f, focus, Vector3(0.0f, 0.0f, 1.0f));
  const glm::mat4 projection = glm::orthoLH_NO(-kShadowHalfExtent, kShadowHalfExtent,
                                               -kShadowHalfExtent, kShadowHalfExtent, 1.0f, 200.0f);
  return projection * view;
}

void AddRenderer(const MeshRenderer& renderer,
                 std::unordered_map<const Mesh*, std::vector<MeshInstance>>& batches) {
  batches[renderer.sharedMesh().get()].push_back(
      {renderer.transform().localToWorldMatrix(), renderer.color()});
}

void BindTarget(GlRenderTarget* target, int width, int height) {
  if (target) {
    target->Bind(width, height);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  }
}

}  // namespace

GlWorldRenderer::GlWorldRenderer(GlQuadBatch& quads, GlTextures& textures)
    : effects_(quads, textures) {}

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

void GlWorldRenderer::GatherMeshes() {
  for (auto& [mesh, instances] : visible_) instances.clear();
  for (auto& [mesh, instances] : casters_) instances.clear();
  for (const MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
    if (!renderer->enabled() || !renderer->sharedMesh()) continue;
    AddRenderer(*renderer, visible_);
    if (renderer->castShadows()) AddRenderer(*renderer, casters_);
  }
}

void GlWorldRenderer::Render(const Camera& camera, GlRenderTarget* target, int width, int height,
                             GlFrameStats& stats) {
  GatherMeshes();
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const glm::mat4 viewProjection = ViewProjection(camera, aspect);
  const glm::mat4 lightViewProjection = LightViewProjection(camera);

  DrawShadows(lightViewProjection, stats);
  BindTarget(target, width, height);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawMeshes(camera, viewProjection, lightViewProjection, stats);
  // After the meshes, so the sky is shaded only where nothing covers it.
  DrawSky(viewProjection, stats);
  effects_.Draw(camera, viewProjection, stats);
  DrawOutlines(viewProjection, target, width, height, stats);
}

void GlWorldRenderer::DrawShadows(const glm::mat4& lightViewProjection, GlFrameStats& stats) {
  shadowMap_.Bind(kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  shadow_.Use();
  glUniformMatrix4fv(shadow_.Uniform("uViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  for (const auto& [mesh, instances] : casters_) {
    if (instances.empty()) continue;
    stats.triangles += meshes_.Draw(*mesh, instances);
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void GlWorldRenderer::DrawSky(const glm::mat4& viewProjection, GlFrameStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  sky_.Use();
  glUniformMatrix4fv(sky_.Uniform("uInverseViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(glm::inverse(viewProjection)));
  glUniform3fv(sky_.Uniform("uHorizon"), 1, glm::value_ptr(kHorizon));
  glUniform3fv(sky_.Uniform("uZenith"), 1, glm::value_ptr(kZenith));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthFunc(GL_LESS);
  ++stats.drawCalls;
  ++stats.triangles;
}

void GlWorldRenderer::DrawMeshes(const Camera& camera, const glm::mat4& viewProjection,
                                 const glm::mat4& lightViewProjection, GlFrameStats& stats) {
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  lit_.Use();
  glUniformMatrix4fv(lit_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(lit_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     glm::value_ptr(lightViewProjection));
  glUniform3fv(lit_.Uniform("uSunDirection"), 1, glm::value_ptr(kSunDirection));
  glUniform3fv(lit_.Uniform("uSunColor"), 1, glm::value_ptr(kSunColor));
  glUniform3fv(lit_.Uniform("uAmbient"), 1, glm::value_ptr(kAmbient));
  glUniform3fv(lit_.Uniform("uFogColor"), 1, glm::value_ptr(kHorizon));
  glUniform2f(lit_.Uniform("uFogRange"), kFogStart, std::min(kFogEnd, camera.farClipPlane()));
  const Vector3 eye = camera.transform().position();
  glUniform3fv(lit_.Uniform("uCameraPosition"), 1, glm::value_ptr(eye));
  glUniform1i(lit_.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  glActiveTexture(GL_TEXTURE0);
  for (const auto& [mesh, instances] : visible_) {
    if (instances.empty()) continue;
    stats.triangles += meshes_.Draw(*mesh, instances);
    ++stats.drawCalls;
  }
}

void GlWorldRenderer::DrawOutlines(const glm::mat4& viewProjection, GlRenderTarget* target,
                                   int width, int height, GlFrameStats& stats) {
  const OutlineEffect* effect = FindObjectOfType<OutlineEffect>();
  if (!effect || !effect->isActiveAndEnabled()) return;
  Batches marked;
  for (GameObject* object : effect->OutlinedObjects())
    for (const MeshRenderer* renderer : object->GetComponentsInChildren<MeshRenderer>())
      if (renderer->enabled() && renderer->sharedMesh()) AddRenderer(*renderer, marked);
  if (marked.empty()) return;
  // The rim is worked out only inside the marked objects' screen rectangle: a pass over the
  // whole screen costs a software rasteriser more than the rest of the frame.
  const float rim = std::max(2.0f, static_cast<float>(height) / 240.0f);
  ScreenBounds bounds;
  for (const auto& [mesh, instances] : marked)
    for (const MeshInstance& instance : instances)
      bounds.Add(*mesh, viewProjection * instance.model, width, height);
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
  glUniformMatrix4fv(mask_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  for (const auto& [mesh, instances] : marked) {
    stats.triangles += meshes_.Draw(*mesh, instances);
    ++stats.drawCalls;
  }

  BindTarget(target, width, height);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  outline_.Use();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, outlineMask_.texture());
  glUniform1i(outline_.Uniform("uMask"), 0);
  glUniform2f(outline_.Uniform("uTexel"), 1.0f / width, 1.0f / height);
  glUniform1f(outline_.Uniform("uWidth"), rim);
  glUniform1f(outline_.Uniform("uFill"), std::clamp(effect->fillAmount(), 0.0f, 1.0f));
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
