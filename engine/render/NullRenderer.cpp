#include "engine/render/NullRenderer.h"

namespace engine {

NullRenderer::NullRenderer() : EngineService({FramePhase::Render}, ServiceOrder::Renderer) {}

void NullRenderer::OnPhase(FramePhase /*phase*/) {
  frames_.Build();
}

TextureHandle NullRenderer::SpriteNames::Find(const std::string& sprite) {
  if (sprite.empty()) return 0;
  // A new name gets the next number from 1; 0 stays for the empty name.
  const auto [found, added] =
      handles_.try_emplace(sprite, static_cast<TextureHandle>(handles_.size() + 1));
  return found->second;
}

}  // namespace engine
