/*
 * Runs one frame from draw list to window: FrameBuilder makes the list, the world is drawn
 * straight to the window or through an offscreen target, and the interface goes on top at window
 * size. All the drawing parts share one GlState, and the world and interface also share the quad
 * batch and the pass timer. ReadPixels and SaveScreenshot read the window's framebuffer back, so
 * they belong after RenderFrame and before the window is presented.
 */
#include "engine/render/gl/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlInterfaceRenderer.h"
#include "engine/render/gl/GlQuadBatch.h"
#include "engine/render/gl/GlRenderTarget.h"
#include "engine/render/gl/GlTextures.h"
#include "engine/render/gl/GlWorldRenderer.h"

namespace engine::gl {

// Needs a current GL context and a current Engine. The parts keep references to state_, timer_ and
// the quad batch, which the class therefore declares before them.
GlRenderer::GlRenderer()
    : EngineService({FramePhase::Render}, ServiceOrder::Renderer),
      quads_(std::make_unique<GlQuadBatch>(state_)),
      textures_(std::make_unique<GlTextures>(state_, Engine::Current().config().contentRoot)),
      world_(std::make_unique<GlWorldRenderer>(state_, *quads_, timer_)),
      interface_(std::make_unique<GlInterfaceRenderer>(state_, *quads_, timer_)),
      scene_(std::make_unique<GlRenderTarget>(state_, GlRenderTarget::Kind::ColorAndDepth)),
      frames_(std::make_unique<FrameBuilder>(*textures_)) {
  const bool gles = ContextIsGles();
  quads_->Build(gles, error_);
  // The chain stops at the first part that fails, so the error logged is that part's; RenderFrame
  // then does nothing.
  ready_ = quads_->ready() &&
           world_->Build(gles, Screen::renderWidth(), Screen::renderHeight(), error_) &&
           interface_->Build(error_);
  if (!ready_) Log::Error("RENDER ERROR -> GlRenderer: " + error_);
}

// Defined here because the header only forward-declares the owned types. Members die in reverse
// order of declaration, so state_ outlives the batch and the target, whose destructors delete
// through it.
GlRenderer::~GlRenderer() = default;

// The service registers for the Render phase alone, so the argument need not be checked.
void GlRenderer::OnPhase(FramePhase /*phase*/) {
  RenderFrame();
}

void GlRenderer::RenderFrame() {
  if (!ready_) return;
  const DrawList& list = frames_->Build(notice_);
  GlFrameStats stats;
  quads_->ResetCounters();
  // The results are dropped here; the same two calls at the end of the frame supply its stats.
  state_.TakeStateChanges();
  state_.TakeObjectsMade();
  timer_.NewFrame();
  const int width = Screen::width(), height = Screen::height();
  if (list.world) {
    const int renderWidth = list.world->width, renderHeight = list.world->height;
    // At equal sizes the world goes straight to the window and the copy is saved. A 1280 by 720
    // view in a 1920 by 1080 window takes the other branch and is stretched by 1.5 each way.
    if (renderWidth == width && renderHeight == height) {
      world_->Render(list, nullptr, stats);
    } else {
      // A lowered resolution draws offscreen and is stretched over the window.
      world_->Render(list, scene_.get(), stats);
      const GlPassTimer::Scope timing(timer_, Pass::Upscale);
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_->framebuffer());
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
      glBlitFramebuffer(0, 0, renderWidth, renderHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                        GL_LINEAR);
      ++stats.drawCalls;
    }
    // Binds the window for reading as well as drawing, since the blit left the offscreen target as
    // the read framebuffer, and restores the full viewport for the interface.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    // With no world to draw, the window must still be cleared, or the interface would land on old
    // contents.
    world_->Clear();
  }
  interface_->Render(list.interface, width, height, stats);
  stats.stateChanges = state_.TakeStateChanges();
  stats.objectsMade = state_.TakeObjectsMade();
  lastFrame_ = stats;
}

void GlRenderer::Finish() const {
  glFinish();
}

std::vector<unsigned char> GlRenderer::ReadPixels() const {
  const int width = Screen::width(), height = Screen::height();
  // The cast comes first so that the whole product is computed in size_t rather than int.
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows start at the bottom; the picture is opaque whatever the blending left in alpha.
  std::vector<unsigned char> image(pixels.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // With a height of 1080, image row 0 is copied from GL row 1079 and image row 1079 from GL row
  // 0.
  for (int y = 0; y < height; ++y)
    std::copy_n(pixels.data() + (height - 1 - y) * row, row, image.data() + y * row);
  for (std::size_t i = 3; i < image.size(); i += 4) image[i] = 255;
  return image;
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
  const std::vector<unsigned char> image = ReadPixels();
  std::string png;
  // The encoder may hand over its output in pieces, so each is appended. The lambda captures
  // nothing, as it must convert to a plain function pointer; the string arrives through the
  // context argument.
  const auto append = [](void* out, void* data, int size) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
  };
  if (!stbi_write_png_to_func(append, &png, Screen::width(), Screen::height(), 4, image.data(),
                              Screen::width() * 4)) {
    error = "cannot encode the picture for " + file.string();
    return false;
  }
  // A full disk shows only when the file is flushed, at its close; a picture cut short is not
  // left behind.
  std::FILE* out = std::fopen(file.c_str(), "wb");
  // The first failure is the one reported: a failed close does not replace the reason of a failed
  // write. The file is closed in either case.
  int failure = out ? 0 : errno;
  if (out && std::fwrite(png.data(), 1, png.size(), out) != png.size()) failure = errno;
  if (out && std::fclose(out) != 0 && failure == 0) failure = errno;
  if (failure == 0) return true;
  error = "cannot write " + file.string() + " (" + std::strerror(failure) + ")";
  std::error_code ignored;
  // Removes only what this call opened, and only a regular file, so a path naming a device is left
  // alone.
  if (out && std::filesystem::is_regular_file(file, ignored))
    std::filesystem::remove(file, ignored);
  return false;
}

}  // namespace engine::gl
