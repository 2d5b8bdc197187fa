#pragma once

#include <string>
#include <unordered_map>

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlShaderSources.h"

namespace engine::gl {

// A linked shader program and its uniform locations, looked up once each.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links `source` for desktop GL 3.3 core or GL ES 3.0; false with the
  // compiler's words in `error`.
  bool Build(const ShaderSource& source, bool gles, std::string& error);
  void Use() const { glUseProgram(id_); }
  GLint Uniform(const char* name);

 private:
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace engine::gl
