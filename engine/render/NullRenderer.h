#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/EngineService.h"
#include "engine/render/FrameBuilder.h"
#include "engine/render/SpriteTable.h"

namespace engine {

// The renderer of a run without a window: every frame it builds the draw list the GL renderer
// would draw and submits it nowhere, so headless runs go through the same front end and a
// test can read what a frame would draw. It reads no pictures: a sprite is only its name.
class NullRenderer final : public EngineService {
 public:
  NullRenderer();

  void OnPhase(FramePhase phase) override;
  // The last frame's list.
  const DrawList& lastFrame() const { return frames_.list(); }

 private:
  class SpriteNames final : public SpriteTable {
   public:
    TextureHandle Find(const std::string& sprite) override;

   private:
    std::unordered_map<std::string, TextureHandle> handles_;
  };

  SpriteNames sprites_;
  FrameBuilder frames_{sprites_};
};

}  // namespace engine
