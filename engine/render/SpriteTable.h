#pragma once

#include <string>

#include "engine/render/DrawList.h"

namespace engine {

// The sprite pictures a renderer has, by their content name ("ui/sound_on" is
// content/ui/sound_on.png): the handle the draw list carries for a sprite, 0 for a name it has
// no picture of (drawn in its plain colour).
class SpriteTable {
 public:
  virtual ~SpriteTable() = default;
  virtual TextureHandle Find(const std::string& sprite) = 0;
};

}  // namespace engine
