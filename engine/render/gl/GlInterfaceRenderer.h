#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlFont.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlQuadBatch.h"

namespace engine::gl {

// The interface of the draw list over the 3D view, at the window's own resolution: its
// rectangles and labels in their order, the labels laid out with the font the content ships.
class GlInterfaceRenderer {
 public:
  explicit GlInterfaceRenderer(GlQuadBatch& quads) : quads_(quads) {}

  bool Build(std::string& error);
  void Render(const std::vector<InterfaceItem>& items, int width, int height, GlFrameStats& stats);

 private:
  GlQuadBatch& quads_;
  GlFont font_;
};

}  // namespace engine::gl
