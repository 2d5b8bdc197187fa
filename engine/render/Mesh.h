#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

// One vertex of a lit mesh. `tint` says how much of the renderer's colour replaces the
// vertex's own: 1 for surfaces that take the colour the content gives (a car's paint), 0 for
// those that keep theirs (its tyres and windows).
struct MeshVertex {
  Vector3 position{0.0f};
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Color color = Colors::white;
  float tint = 1.0f;
};

// Triangles in the mesh's own space, immutable once made; renderers share it.
struct Mesh {
  std::string name;
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // three per triangle

  std::size_t triangleCount() const { return indices.size() / 3; }
};

}  // namespace engine
