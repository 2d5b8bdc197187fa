#pragma once

#include <filesystem>

#include "engine/math/Vector.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

// The authored world settings of content/physics.json:
//   { "gravity": [x, y, z], "ignoredLayerPairs": [[layer, layer], ...],
//     "queriesHitTriggers": true }
// Every key is optional. No file means the defaults; a bad file logs one content error line
// and leaves the defaults.
struct PhysicsSettings {
  static constexpr const char* kFile = "physics.json";

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  LayerMatrix layers;
  // Whether ray casts and overlaps report trigger volumes.
  bool queriesHitTriggers = true;

  static PhysicsSettings Read(const std::filesystem::path& contentRoot);
};

}  // namespace engine
