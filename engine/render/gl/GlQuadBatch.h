#pragma once

#include <array>
#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/DrawList.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlState.h"

namespace engine::gl {

// Quads gathered while one texture and mode hold (the modes are the quad shader's), and drawn in
// one call when either changes or the batch is flushed. Interface, sprites, particles and lines all
// go through it.
class GlQuadBatch {
 public:
  explicit GlQuadBatch(GlState& state) : state_(state) {}
  ~GlQuadBatch();
  GlQuadBatch(const GlQuadBatch&) = delete;
  GlQuadBatch& operator=(const GlQuadBatch&) = delete;

  // The matrix from the quads' space to clip space; flushes what was gathered before.
  void Begin(const glm::mat4& matrix);
  // Corners in order round the quad; uv (0,0) at the first, (1,1) at the third.
  void Add(const std::array<Vector3, 4>& corners, const Color& color, QuadMode mode,
           GLuint texture = 0, const std::array<Vector2, 4>* uvs = nullptr);
  // A quad of the draw list, each corner in its colour, blended across the quad.
  void Add(const Quad& quad);
  void Flush();
  int drawCalls() const { return drawCalls_; }
  void ResetCounters() { drawCalls_ = 0; }
  bool ready() const { return ready_; }
  void Build(bool gles, std::string& error);

 private:
  void AddCorners(const std::array<Vector3, 4>& corners, const std::array<Color, 4>& colors,
                  QuadMode mode, GLuint texture, const std::array<Vector2, 4>& uvs);

  struct Vertex {
    Vector3 position;
    Vector2 uv;
    Color color;
  };

  GlState& state_;
  GlProgram program_;
  bool ready_ = false;
  GLuint vao_ = 0;
  GLuint buffer_ = 0;
  GLuint indices_ = 0;
  std::size_t indexCapacity_ = 0;
  glm::mat4 matrix_{1.0f};
  bool matrixSent_ = false;
  QuadMode mode_ = QuadMode::Plain;
  int modeSent_ = -1;
  GLuint texture_ = 0;
  std::vector<Vertex> vertices_;
  int drawCalls_ = 0;
};

}  // namespace engine::gl
