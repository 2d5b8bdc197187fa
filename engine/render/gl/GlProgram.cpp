/*
 * Turns a pair of shader texts into a linked GL program. Build puts the header for the GL flavour
 * before each text, compiles both stages, links them and then fills the uniform locations, so
 * lookups by Uniform mean something only after it has returned true. A stage that fails to compile
 * ends the build with its log in the error string.
 */
#include "engine/render/gl/GlProgram.h"

#include <vector>

namespace engine::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
  GLint length = 0;
  if (program)
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zeroed char, so that an empty log still has a terminator and reads as an empty
  // string.
  std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
  if (program)
    glGetProgramInfoLog(object, length, nullptr, text.data());
  else
    glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

GLuint Compile(GLenum stage, const std::string& text, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  const char* source = text.c_str();
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    error = InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const ShaderSource& source, bool gles, std::string& error) {
  // GLSL wants #version ahead of all other code, so the header goes first and the shader texts
  // carry none.
  const std::string header = gles ? "#version 300 es\nprecision highp float;\n"
                                    "precision highp sampler2DShadow;\n"
                                  : "#version 330 core\n";
  const GLuint vertex = Compile(GL_VERTEX_SHADER, header + source.vertex, error);
  if (!vertex) return false;
  const GLuint fragment = Compile(GL_FRAGMENT_SHADER, header + source.fragment, error);
  if (!fragment) {
    glDeleteShader(vertex);
    return false;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vertex);
  glAttachShader(id_, fragment);
  glLinkProgram(id_);
  // A deleted shader that is still attached is only marked; GL frees it along with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = InfoLog(id_, true);
    return false;
  }
  // A uniform the program does not use gets -1, which glUniform calls ignore, so one list of names
  // serves every program.
  for (std::size_t i = 0; i < locations_.size(); ++i)
    locations_[i] = glGetUniformLocation(id_, UniformName(static_cast<Uniform>(i)));
  return true;
}

}  // namespace engine::gl
