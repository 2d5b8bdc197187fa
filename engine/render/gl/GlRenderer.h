#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/gl/GlFrameStats.h"
#include "engine/render/gl/GlPassTimer.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

class GlQuadBatch;
class GlTextures;
class GlWorldRenderer;
class GlInterfaceRenderer;
class GlRenderTarget;

// Draws every frame's draw list into the current GL context's window: the main camera's view
// at the render resolution (Screen::renderWidth/renderHeight, lowered by dynamic resolution)
// scaled up to the window, then the interface at the window's full size. Made by the player
// program once its window and GL context exist; headless the null renderer builds the same
// list and draws nothing.
class GlRenderer final : public EngineService {
 public:
  GlRenderer();
  ~GlRenderer() override;

  // False when the shaders or the font could not be made; `error()` says why.
  bool ready() const { return ready_; }
  const std::string& error() const { return error_; }

  void OnPhase(FramePhase phase) override;
  void RenderFrame();
  // A line drawn over every frame until it is set empty again: the player program's word that
  // something is wrong (a scene that could not be loaded).
  void notice(std::string text) { notice_ = std::move(text); }
  const GlFrameStats& lastFrame() const { return lastFrame_; }
  // What the last frame drew.
  const DrawList& lastList() const { return frames_->list(); }
  // Waits until the GPU has finished what it was given, for measuring a whole frame.
  void Finish() const;
  // Times each pass of the frames from now on, where GL can (desktop GL, not GL ES).
  void TimePasses() { timer_.Start(); }
  // Microseconds each pass of the last frame took on the GPU, waiting for it to finish them;
  // all 0 when the passes are not timed.
  std::array<double, kPassCount> LastPassTimes() { return timer_.LastFrame(); }

  // What the window shows now (before it is presented): RGBA rows from the top.
  std::vector<unsigned char> ReadPixels() const;
  // Writes what the window shows now (before it is presented) as a PNG into a folder that
  // exists; false with the reason when it cannot be written whole (a full disk among others).
  bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

 private:
  bool ready_ = false;
  std::string error_;
  GlState state_;
  GlPassTimer timer_;
  std::unique_ptr<GlQuadBatch> quads_;
  std::unique_ptr<GlTextures> textures_;
  std::unique_ptr<GlWorldRenderer> world_;
  std::unique_ptr<GlInterfaceRenderer> interface_;
  std::unique_ptr<GlRenderTarget> scene_;
  std::unique_ptr<FrameBuilder> frames_;
  GlFrameStats lastFrame_;
  std::string notice_;
};

}  // namespace engine::gl
