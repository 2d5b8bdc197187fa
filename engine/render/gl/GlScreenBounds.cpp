/*
 * Finds which part of the screen a group of meshes can cover. Add projects the eight corners of
 * each mesh's bounding box and widens one shared rectangle, and Pixels turns the result into whole
 * pixels. The rectangle only grows, so a new group needs a new object.
 */
#include "engine/render/gl/GlScreenBounds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::gl {

void ScreenBounds::Add(const Mesh& mesh, const glm::mat4& toClip, int width, int height) {
  Vector3 low(1e30f), high(-1e30f);
  for (const MeshVertex& vertex : mesh.vertices) {
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
  }
  std::array<Vector4, 8> clip;
  int behind = 0;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner pick low or high on each axis: corner 5 (binary 101) is high x, low
    // y, high z.
    clip[corner] = toClip * Vector4(corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y,
                                    corner & 4 ? high.z : low.z, 1.0f);
    // Dividing by a w near zero or below it would throw the point far off or mirror it, so such
    // corners are counted instead.
    behind += clip[corner].w <= 1e-4f;
  }
  if (behind == 8) return;  // wholly behind the camera: nothing of it shows
  if (behind > 0) {
    // Across the camera's plane the rectangle cannot be bounded: take the whole screen.
    min_ = {0.0f, 0.0f};
    max_ = {static_cast<float>(width), static_cast<float>(height)};
    return;
  }
  for (const Vector4& c : clip) {
    // From clip space to pixels, y upwards as in GL: x / w of 0 on a width of 1280 gives 640.
    const Vector2 pixel{(c.x / c.w * 0.5f + 0.5f) * width, (c.y / c.w * 0.5f + 0.5f) * height};
    min_ = glm::min(min_, pixel);
    max_ = glm::max(max_, pixel);
  }
}

std::optional<ScreenBounds::PixelBox> ScreenBounds::Pixels(float margin, int width,
                                                           int height) const {
  // Rounds outwards so that partly covered pixels count: 10.4 to 20.1 with a margin of 2 becomes 8
  // to 23, a width of 15.
  const int x0 = std::max(0, static_cast<int>(std::floor(min_.x - margin)));
  const int y0 = std::max(0, static_cast<int>(std::floor(min_.y - margin)));
  const int x1 = std::min(width, static_cast<int>(std::ceil(max_.x + margin)));
  const int y1 = std::min(height, static_cast<int>(std::ceil(max_.y + margin)));
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine::gl
