#pragma once

#include <string_view>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/SpriteTable.h"

namespace engine {

// Adds the interface over the 3D view, at the screen's own size: every root canvas in its sorting
// order, each element's images and labels in hierarchy order, faded by the canvas groups above
// them.
void GatherInterface(SpriteTable& sprites, std::vector<InterfaceItem>& items);

// A line of the player program's over everything (a scene that could not be loaded): light
// text on a dark band across the middle of the screen, wrapped to its width.
void AddNotice(std::string_view text, std::vector<InterfaceItem>& items);

}  // namespace engine
