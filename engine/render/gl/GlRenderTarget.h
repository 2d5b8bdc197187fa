#pragma once

#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

// An offscreen framebuffer with a colour texture and, when asked, a depth buffer; remade
// whenever the size asked for changes.
class GlRenderTarget {
 public:
  enum class Kind { ColorAndDepth, Mask, ShadowDepth };

  GlRenderTarget(GlState& state, Kind kind) : state_(state), kind_(kind) {}
  ~GlRenderTarget();
  GlRenderTarget(const GlRenderTarget&) = delete;
  GlRenderTarget& operator=(const GlRenderTarget&) = delete;

  // Binds it for drawing at this size, making it first when needed.
  void Bind(int width, int height);
  GLuint framebuffer() const { return framebuffer_; }
  // The colour texture, or the depth texture of a shadow target.
  GLuint texture() const { return texture_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void Release();

  GlState& state_;
  Kind kind_;
  GLuint framebuffer_ = 0;
  GLuint texture_ = 0;
  GLuint depth_ = 0;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace engine::gl
