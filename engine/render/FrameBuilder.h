#pragma once

#include <string_view>

#include "engine/render/DrawList.h"
#include "engine/render/MeshBatches.h"
#include "engine/render/SpriteTable.h"

namespace engine {

// The renderers' front end: each frame it gathers what the world shows into a draw list, from
// the main camera at the render resolution (Screen::renderWidth/renderHeight) and the interface
// at the screen's size. The list and its room are kept from frame to frame.
class FrameBuilder {
 public:
  explicit FrameBuilder(SpriteTable& sprites) : sprites_(sprites) {}
  FrameBuilder(const FrameBuilder&) = delete;
  FrameBuilder& operator=(const FrameBuilder&) = delete;

  // `notice`, when not empty, is drawn over everything.
  const DrawList& Build(std::string_view notice = {});
  const DrawList& list() const { return list_; }

 private:
  SpriteTable& sprites_;
  DrawList list_;
  MeshBatches opaque_{list_.opaque};
  MeshBatches shadowCasters_{list_.shadowCasters};
  MeshBatches outlined_{list_.outlined};
};

}  // namespace engine
