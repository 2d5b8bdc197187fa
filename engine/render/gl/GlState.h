#pragma once

#include <array>

#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// The GL state the renderer draws with, kept as it was last set so that a change reaches GL
// only when it changes something, and the one place GL objects are made, so a frame can tell
// whether it made any. Everything that draws goes through one of these; the state GL starts a
// context with is what it assumes at first.
class GlState {
 public:
  void Blend(bool on);
  // Colour and alpha blended alike, or each by its own factors.
  void BlendFunc(GLenum source, GLenum destination);
  void BlendFuncSeparate(GLenum source, GLenum destination, GLenum sourceAlpha,
                         GLenum destinationAlpha);
  void DepthTest(bool on);
  void DepthMask(bool on);
  void DepthFunc(GLenum function);
  void Scissor(bool on);
  void PolygonOffsetFill(bool on);
  void UseProgram(GLuint program);
  // Binds a 2D texture to a texture unit (0 or 1).
  void BindTexture(int unit, GLuint texture);
  void BindVertexArray(GLuint vertexArray);

  GLuint NewTexture();
  GLuint NewBuffer();
  GLuint NewVertexArray();
  GLuint NewFramebuffer();
  GLuint NewRenderbuffer();
  // GL unbinds what it deletes and may hand its name out again: the cache forgets it too.
  void DeleteTexture(GLuint texture);
  void DeleteVertexArray(GLuint vertexArray);

  // Calls that reached GL to change its state, and GL objects made, since the counts were
  // last taken; taking them starts them again from zero.
  int TakeStateChanges();
  int TakeObjectsMade();

 private:
  // One new GL object's name from one of GL's glGen* calls, counted as made.
  GLuint Made(void (*generate)(GLsizei, GLuint*));
  static constexpr int kUnits = 2;

  // Enables or disables `capability` unless `cached` already says so.
  void Capability(GLenum capability, bool on, bool& cached);

  bool blend_ = false;
  std::array<GLenum, 4> blendFunc_{GL_ONE, GL_ZERO, GL_ONE, GL_ZERO};
  bool depthTest_ = false;
  bool depthMask_ = true;
  GLenum depthFunc_ = GL_LESS;
  bool scissor_ = false;
  bool polygonOffsetFill_ = false;
  GLuint program_ = 0;
  int activeUnit_ = 0;
  std::array<GLuint, kUnits> textures_{};
  GLuint vertexArray_ = 0;
  int stateChanges_ = 0;
  int objectsMade_ = 0;
};

}  // namespace engine::gl
