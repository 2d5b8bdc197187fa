/*
 * Makes and binds an offscreen framebuffer whose attachments depend on its kind: colour texture
 * plus depth renderbuffer, a one-channel mask, or a depth texture alone. Bind reuses the GL
 * objects while the size stays the same, and otherwise releases and remakes them, so a texture
 * name read before a resize is no longer valid after it.
 */
#include "engine/render/gl/GlRenderTarget.h"

namespace engine::gl {

GlRenderTarget::~GlRenderTarget() {
  Release();
}

void GlRenderTarget::Release() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  state_.DeleteTexture(texture_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  // Zeroed names keep a later Release from deleting the framebuffer and renderbuffer twice.
  framebuffer_ = texture_ = depth_ = 0;
}

void GlRenderTarget::Bind(int width, int height) {
  if (framebuffer_ && width == width_ && height == height_) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width, height);
    return;
  }
  Release();
  width_ = width;
  height_ = height;
  framebuffer_ = state_.NewFramebuffer();
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  texture_ = state_.NewTexture();
  state_.BindTexture(0, texture_);
  if (kind_ == Kind::ShadowDepth) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width, height, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Comparison mode is what a sampler2DShadow needs: a lookup gives 1 where the reference depth
    // is at most the stored one, meaning lit.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    // There is no colour attachment here, and desktop GL counts a framebuffer as incomplete if it
    // is set to draw to or read from a missing one.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
  } else {
    const bool mask = kind_ == Kind::Mask;
    glTexImage2D(GL_TEXTURE_2D, 0, mask ? GL_R8 : GL_RGBA8, width, height, 0,
                 mask ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  }
  // The default minifying filter expects mipmaps; with only level 0 present the texture would be
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  if (kind_ == Kind::ColorAndDepth) {
    depth_ = state_.NewRenderbuffer();
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  glViewport(0, 0, width, height);
}

}  // namespace engine::gl
