#pragma once

#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlMeshes.h"
#include "engine/render/gl/GlPassTimer.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

// The 3D view of the draw list into a framebuffer: the meshes lit by the sun with its shadows
// and fog toward the horizon, the sky where they leave room, then sprites, particles and lines,
// and the outlines of marked objects on top.
class GlWorldRenderer {
 public:
  GlWorldRenderer(GlState& state, GlQuadBatch& quads, GlPassTimer& timer)
      : state_(state), quads_(quads), timer_(timer), meshes_(state) {}
  ~GlWorldRenderer();
  GlWorldRenderer(const GlWorldRenderer&) = delete;
  GlWorldRenderer& operator=(const GlWorldRenderer&) = delete;

  // The programs with their fixed uniforms, the GPU copies of the meshes, the shadow map and
  // the outline's mask at `width` × `height`.
  bool Build(bool gles, int width, int height, std::string& error);
  // Draws the list's world into `target`, or straight into the window when it is null, at the
  // list's render resolution.
  void Render(const DrawList& list, GlRenderTarget* target, GlFrameStats& stats);
  // The sky alone, when there is no camera.
  void Clear();

 private:
  void DrawBatches(const std::vector<MeshBatch>& batches, GlFrameStats& stats);
  void DrawShadows(const DrawList& list, GlFrameStats& stats);
  void DrawSky(const WorldView& view, GlFrameStats& stats);
  void DrawMeshes(const DrawList& list, GlFrameStats& stats);
  void DrawEffects(const DrawList& list, GlFrameStats& stats);
  void DrawQuads(const std::vector<Quad>& quads, GlFrameStats& stats);
  void DrawOutlines(const DrawList& list, GlRenderTarget* target, GlFrameStats& stats);
  // A triangle over the whole target, its corners made by the vertex shader.
  void DrawFullScreen(GlFrameStats& stats);

  GlState& state_;
  GlQuadBatch& quads_;
  GlPassTimer& timer_;
  GlMeshes meshes_;
  GlProgram lit_;
  GlProgram shadow_;
  GlProgram sky_;
  GlProgram mask_;
  GlProgram outline_;
  GLuint emptyVao_ = 0;
  GlRenderTarget shadowMap_{state_, GlRenderTarget::Kind::ShadowDepth};
  GlRenderTarget outlineMask_{state_, GlRenderTarget::Kind::Mask};
};

}  // namespace engine::gl
