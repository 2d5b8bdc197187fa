#pragma once

#include <memory>
#include <string_view>

#include "engine/render/Mesh.h"

namespace engine {

// The shapes content can name without a model file, each of unit size round the object's
// origin and scaled by its transform: "box" (1 × 1 × 1), "sphere" (diameter 1), "cylinder"
// (diameter 1, height 1 along y), "capsule" (diameter 0.5, height 1 along y, like a limb),
// "plane" (1 × 1 in x and z, facing up). Null for any other name.
std::shared_ptr<const Mesh> MakeBuiltinShape(std::string_view name);

}  // namespace engine
