#pragma once

#include <string>
#include <utility>

#include "engine/ui/Graphic.h"

namespace engine {

// A sprite stretched over its element's rectangle, tinted by its colour.
class Image final : public Graphic {
 public:
  const std::string& sprite() const { return sprite_; }
  void sprite(std::string value) { sprite_ = std::move(value); }

  static void Reflect(TypeBuilder<Image>& type);

 private:
  std::string sprite_;  // the sprite's name in content; empty draws a plain rectangle
};

}  // namespace engine
