#pragma once

// The one place the GL entry points come from: libepoxy resolves them at run time on the
// desktop, where the context may be OpenGL or OpenGL ES; in the browser they are WebGL 2's,
// which is OpenGL ES 3.0.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gl {

// Whether the current context speaks OpenGL ES (and its shading language) rather than desktop GL.
bool ContextIsGles();

}  // namespace engine::gl
