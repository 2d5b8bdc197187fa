#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Mesh.h"

namespace engine {

// A sprite's picture as the renderer that draws it knows it; 0 is none (a plain colour).
using TextureHandle = std::uint32_t;

// One drawn copy of a mesh: where it is and the colour its tinted surfaces take.
struct MeshInstance {
  glm::mat4 model{1.0f};
  Color color = Colors::white;
};

// Every copy of one mesh in a pass, drawn together. A batch may be empty in a frame.
struct MeshBatch {
  const Mesh* mesh = nullptr;
  std::vector<MeshInstance> instances;
};

// How a quad colours its pixels. SoftBand fades across v only, for ribbons whose length runs
// along u.
enum class QuadMode { Plain = 0, Textured = 1, Glyph = 2, SoftDot = 3, SoftBand = 4 };

// Corners in order round the quad; uv (0,0) at the first, (1,1) at the third.
struct Quad {
  std::array<Vector3, 4> corners;
  std::array<Color, 4> colors;
  QuadMode mode = QuadMode::Plain;
  TextureHandle texture = 0;
};

// How a label's lines sit in its rectangle: 0, 0.5 or 1 of the free room left of and below
// the text.
struct TextPlacement {
  float horizontal = 0.0f;  // 0 left, 0.5 centre, 1 right
  float vertical = 1.0f;    // 0 bottom, 0.5 middle, 1 top
};

// A label to lay out in the screen rectangle from `min` to `max` (pixels, lower-left origin).
struct TextRun {
  std::string text;
  float pixelSize = 0.0f;
  Vector2 min{0.0f};
  Vector2 max{0.0f};
  TextPlacement placement;
  Color color = Colors::white;
};

using InterfaceItem = std::variant<Quad, TextRun>;

// Where the 3D view is seen from this frame, and the sun's view for the shadows.
struct WorldView {
  int width = 0;  // the render resolution, pixels
  int height = 0;
  glm::mat4 viewProjection{1.0f};
  glm::mat4 lightViewProjection{1.0f};
  Vector3 eye{0.0f};
  float farClipPlane = 1000.0f;
};

// What one frame draws, pass by pass in the order they are drawn: plain data gathered from
// the world, for a renderer to submit as it is.
struct DrawList {
  // None when there is no main camera: the frame is the sky's colour under the interface.
  std::optional<WorldView> world;
  std::vector<MeshBatch> shadowCasters;  // into the sun's depth map
  std::vector<MeshBatch> opaque;         // lit, then the sky where they leave room
  // Sprites, lines, particles and trails: those that cover what lies behind them, then those
  // that light it up.
  std::vector<Quad> coveringEffects;
  std::vector<Quad> additiveEffects;
  // The marked objects' meshes, outlined when the outline effect is on, filled by its amount.
  std::vector<MeshBatch> outlined;
  std::optional<float> outlineFill;
  // At the screen's size over everything, in order.
  std::vector<InterfaceItem> interface;

  std::size_t MeshInstances() const;
  std::size_t InterfaceQuads() const;
  std::size_t TextRuns() const;
};

}  // namespace engine
