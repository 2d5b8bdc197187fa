#pragma once

#include <glm/mat4x4.hpp>
#include <optional>

#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

// The screen rectangle that the corners of meshes' bounding boxes project into.
class ScreenBounds {
 public:
  struct PixelBox {
    int x, y, width, height;
  };

  // Takes in a mesh drawn through `toClip` on a screen of `width` × `height` pixels.
  void Add(const Mesh& mesh, const glm::mat4& toClip, int width, int height);
  // The rectangle grown by `margin` pixels and cut to the screen; none when nothing shows.
  std::optional<PixelBox> Pixels(float margin, int width, int height) const;

 private:
  Vector2 min_{1e30f};
  Vector2 max_{-1e30f};
};

}  // namespace engine::gl
