#pragma once

#include <optional>

#include "engine/render/MeshBatches.h"

namespace engine {

// Adds every enabled mesh renderer with a mesh to the lit pass, and those that cast shadows into
// the shadow pass too.
void GatherMeshes(MeshBatches& opaque, MeshBatches& shadowCasters);

// Adds the meshes under the objects the outline effect marks and returns the effect's fill
// amount; none when no outline is drawn this frame (no effect, or it is off).
std::optional<float> GatherOutlined(MeshBatches& outlined);

}  // namespace engine
