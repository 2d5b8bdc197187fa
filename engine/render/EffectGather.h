#pragma once

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteTable.h"

namespace engine {

class Camera;

// Adds the see-through things of the 3D view as quads: sprites (the hit mark) in their objects'
// planes, lines as ribbons facing the camera, particles as camera-facing squares and trails as
// ribbons behind moving objects. Sprites and lines cover what lies behind them; particles and
// trails go where their additive flag says.
void GatherEffects(const Camera& camera, SpriteTable& sprites, std::vector<Quad>& covering,
                   std::vector<Quad>& additive);

}  // namespace engine
