#pragma once

#include <cstddef>

namespace engine::gl {

// What one frame cost the GPU side: draw calls issued and triangles in them.
struct GlFrameStats {
  int drawCalls = 0;
  std::size_t triangles = 0;
};

}  // namespace engine::gl
