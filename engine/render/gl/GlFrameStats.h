#pragma once

#include <cstddef>

namespace engine::gl {

// What one frame cost the GPU side: draw calls issued and triangles in them, the calls that
// changed GL's state, and the GL objects it made (none once content has loaded).
struct GlFrameStats {
  int drawCalls = 0;
  std::size_t triangles = 0;
  int stateChanges = 0;
  int objectsMade = 0;
};

}  // namespace engine::gl
