/*
 * Filters GL state changes through cached copies of the last values set, so a request equal to the
 * cached one returns before reaching GL. A setter that gets through updates the cache, adds to a
 * counter and then calls GL, while the glGen* wrappers count the objects they make. The cache
 * holds true only while the same state is not also changed by direct GL calls.
 */
#include "engine/render/gl/GlState.h"

#include <utility>

namespace engine::gl {

// `cached` is the member for this capability, passed by reference so that one comparison and
// update serve all four switches.
void GlState::Capability(GLenum capability, bool on, bool& cached) {
  if (cached == on) return;
  cached = on;
  ++stateChanges_;
  if (on)
    glEnable(capability);
  else
    glDisable(capability);
}

void GlState::Blend(bool on) {
  Capability(GL_BLEND, on, blend_);
}

void GlState::BlendFunc(GLenum source, GLenum destination) {
  BlendFuncSeparate(source, destination, source, destination);
}

void GlState::BlendFuncSeparate(GLenum source, GLenum destination, GLenum sourceAlpha,
                                GLenum destinationAlpha) {
  const std::array<GLenum, 4> wanted{source, destination, sourceAlpha, destinationAlpha};
  if (wanted == blendFunc_) return;
  blendFunc_ = wanted;
  ++stateChanges_;
  glBlendFuncSeparate(source, destination, sourceAlpha, destinationAlpha);
}

void GlState::DepthTest(bool on) {
  Capability(GL_DEPTH_TEST, on, depthTest_);
}

void GlState::DepthMask(bool on) {
  if (depthMask_ == on) return;
  depthMask_ = on;
  ++stateChanges_;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void GlState::DepthFunc(GLenum function) {
  if (depthFunc_ == function) return;
  depthFunc_ = function;
  ++stateChanges_;
  glDepthFunc(function);
}

void GlState::Scissor(bool on) {
  Capability(GL_SCISSOR_TEST, on, scissor_);
}

void GlState::PolygonOffsetFill(bool on) {
  Capability(GL_POLYGON_OFFSET_FILL, on, polygonOffsetFill_);
}

void GlState::UseProgram(GLuint program) {
  if (program_ == program) return;
  program_ = program;
  ++stateChanges_;
  glUseProgram(program);
}

// With unit 0 active, first binding texture 7 to unit 1 counts two changes, the switch of unit and
// the bind; the same call again counts none and leaves the active unit alone.
void GlState::BindTexture(int unit, GLuint texture) {
  if (textures_[unit] == texture) return;
  if (activeUnit_ != unit) {
    activeUnit_ = unit;
    ++stateChanges_;
    glActiveTexture(GL_TEXTURE0 + unit);
  }
  textures_[unit] = texture;
  ++stateChanges_;
  glBindTexture(GL_TEXTURE_2D, texture);
}

void GlState::BindVertexArray(GLuint vertexArray) {
  if (vertexArray_ == vertexArray) return;
  vertexArray_ = vertexArray;
  ++stateChanges_;
  glBindVertexArray(vertexArray);
}

GLuint GlState::Made(void (*generate)(GLsizei, GLuint*)) {
  GLuint name = 0;
  generate(1, &name);
  ++objectsMade_;
  return name;
}

GLuint GlState::NewTexture() {
  return Made(glGenTextures);
}

GLuint GlState::NewBuffer() {
  return Made(glGenBuffers);
}

GLuint GlState::NewVertexArray() {
  return Made(glGenVertexArrays);
}

GLuint GlState::NewFramebuffer() {
  return Made(glGenFramebuffers);
}

GLuint GlState::NewRenderbuffer() {
  return Made(glGenRenderbuffers);
}

void GlState::DeleteTexture(GLuint texture) {
  if (!texture) return;
  // A texture may sit on both units, so the loop does not stop at the first match; a stale entry
  // would make BindTexture skip the bind of a new texture given the same name.
  for (GLuint& bound : textures_)
    if (bound == texture) bound = 0;
  glDeleteTextures(1, &texture);
}

void GlState::DeleteVertexArray(GLuint vertexArray) {
  if (!vertexArray) return;
  if (vertexArray_ == vertexArray) vertexArray_ = 0;
  glDeleteVertexArrays(1, &vertexArray);
}

int GlState::TakeStateChanges() {
  return std::exchange(stateChanges_, 0);
}

int GlState::TakeObjectsMade() {
  return std::exchange(objectsMade_, 0);
}

}  // namespace engine::gl
