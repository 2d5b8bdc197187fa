#pragma once

#include <glm/mat4x4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/GlEffects.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlTextures.h"

namespace engine {
class Camera;
}

namespace engine::gl {

// The 3D view through a camera into the bound framebuffer: the sky, the meshes lit by the sun
// with its shadows and fog toward the horizon, then sprites, particles and lines, and the
// outlines of marked objects on top.
class GlWorldRenderer {
 public:
  GlWorldRenderer(GlQuadBatch& quads, GlTextures& textures);
  ~GlWorldRenderer();
  GlWorldRenderer(const GlWorldRenderer&) = delete;
  GlWorldRenderer& operator=(const GlWorldRenderer&) = delete;

  bool Build(bool gles, std::string& error);
  // Draws into `target`, or straight into the window when it is null, `width` × `height`
  // pixels.
  void Render(const Camera& camera, GlRenderTarget* target, int width, int height,
              GlFrameStats& stats);
  // The sky alone, when there is no camera.
  void Clear();

 private:
  using Batches = std::unordered_map<const Mesh*, std::vector<MeshInstance>>;

  void GatherMeshes();
  void DrawShadows(const glm::mat4& lightViewProjection, GlFrameStats& stats);
  void DrawSky(const glm::mat4& viewProjection, GlFrameStats& stats);
  void DrawMeshes(const Camera& camera, const glm::mat4& viewProjection,
                  const glm::mat4& lightViewProjection, GlFrameStats& stats);
  void DrawOutlines(const glm::mat4& viewProjection, GlRenderTarget* target, int width, int height,
                    GlFrameStats& stats);

  GlEffects effects_;
  GlMeshes meshes_;
  GlProgram lit_;
  GlProgram shadow_;
  GlProgram sky_;
  GlProgram mask_;
  GlProgram outline_;
  GLuint emptyVao_ = 0;
  GlRenderTarget shadowMap_{GlRenderTarget::Kind::ShadowDepth};
  GlRenderTarget outlineMask_{GlRenderTarget::Kind::Mask};
  Batches visible_;
  Batches casters_;
};

}  // namespace engine::gl
