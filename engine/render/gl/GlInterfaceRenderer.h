#pragma once

#include <string>
#include <string_view>

#include "engine/render/gl/GlFont.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlTextures.h"

namespace engine {
class GameObject;
}

namespace engine::gl {

// The interface over the 3D view, at the window's own resolution: every root canvas in its
// sorting order, each element's images and labels in hierarchy order, faded by the canvas
// groups above them.
class GlInterfaceRenderer {
 public:
  GlInterfaceRenderer(GlQuadBatch& quads, GlTextures& textures);

  bool Build(std::string& error);
  void Render(int width, int height, GlFrameStats& stats);
  // A line of the player program's over everything (a scene that could not be loaded): light
  // text on a dark band across the middle of the window, wrapped to its width.
  void DrawNotice(std::string_view text, int width, int height, GlFrameStats& stats);

 private:
  void DrawElement(GameObject& object, float alpha, GlFrameStats& stats);

  GlQuadBatch& quads_;
  GlTextures& textures_;
  GlFont font_;
};

}  // namespace engine::gl
