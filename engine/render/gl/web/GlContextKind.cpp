#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// A browser's context is WebGL 2, an OpenGL ES 3.0 context.
bool ContextIsGles() {
  return true;
}

}  // namespace engine::gl
