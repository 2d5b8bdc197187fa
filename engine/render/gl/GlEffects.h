#pragma once

#include <glm/mat4x4.hpp>

#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlTextures.h"

namespace engine {
class Camera;
}

namespace engine::gl {

// The see-through things of the 3D view, over the meshes and under the interface: sprites
// (the hit mark) in their objects' planes, lines as ribbons facing the camera, and particles
// as camera-facing quads and trails as ribbons behind moving objects, covering or additive.
class GlEffects {
 public:
  GlEffects(GlQuadBatch& quads, GlTextures& textures);

  void Draw(const Camera& camera, const glm::mat4& viewProjection, GlFrameStats& stats);

 private:
  void DrawParticles(bool additive, const Vector3& right, const Vector3& up, GlFrameStats& stats);
  void DrawTrails(bool additive, const Vector3& eye, GlFrameStats& stats);

  GlQuadBatch& quads_;
  GlTextures& textures_;
};

}  // namespace engine::gl
