#pragma once

#include <array>
#include <string>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine::gl {

// A linked shader program and its uniform locations, each looked up once when it is built.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links `source` for desktop GL 3.3 core or GL ES 3.0; false with the
  // compiler's words in `error`.
  bool Build(const ShaderSource& source, bool gles, std::string& error);
  GLuint id() const { return id_; }
  GLint operator[](Uniform uniform) const { return locations_[static_cast<std::size_t>(uniform)]; }

 private:
  GLuint id_ = 0;
  std::array<GLint, static_cast<std::size_t>(Uniform::Count)> locations_{};
};

}  // namespace engine::gl
