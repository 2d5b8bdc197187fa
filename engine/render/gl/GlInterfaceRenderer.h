#pragma once

#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlFont.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlPassTimer.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

// The interface of the draw list over the 3D view, at the window's own resolution: its
// rectangles and labels in their order, the labels laid out with the font the content ships.
class GlInterfaceRenderer {
 public:
  GlInterfaceRenderer(GlState& state, GlQuadBatch& quads, GlPassTimer& timer)
      : state_(state), quads_(quads), timer_(timer), font_(state) {}

  bool Build(std::string& error);
  void Render(const std::vector<InterfaceItem>& items, int width, int height, GlFrameStats& stats);

 private:
  GlState& state_;
  GlQuadBatch& quads_;
  GlPassTimer& timer_;
  GlFont font_;
};

}  // namespace engine::gl
