/*
 * Collects quads as vertices on the CPU and sends them to GL in as few draw calls as their order
 * allows. Both Add overloads end in AddCorners, which flushes when the mode or texture changes;
 * Flush uploads the vertices, sends only the uniforms that changed and draws. Build has to run
 * before anything can be drawn, and the owner must call Flush after the last quad, since nothing
 * else sends the remainder.
 */
#include "engine/render/gl/GlQuadBatch.h"

#include <cstdint>
#include <glm/gtc/type_ptr.hpp>

namespace engine::gl {
namespace {

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

constexpr std::array<Vector2, 4> kUnitUvs{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};

}  // namespace

GlQuadBatch::~GlQuadBatch() {
  // No vertex array means Build never ran, so there are no buffers to delete either.
  if (!vao_) return;
  state_.DeleteVertexArray(vao_);
  glDeleteBuffers(1, &buffer_);
  glDeleteBuffers(1, &indices_);
}

void GlQuadBatch::Build(bool gles, std::string& error) {
  ready_ = program_.Build(kQuadShader, gles, error);
  if (ready_) {
    state_.UseProgram(program_.id());
    // Sampler uniforms hold a texture unit, not a texture name; Flush binds its texture to the
    // same unit 0.
    glUniform1i(program_[Uniform::Texture], 0);
  }
  vao_ = state_.NewVertexArray();
  state_.BindVertexArray(vao_);
  buffer_ = state_.NewBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // The attribute pointer records the buffer bound at this moment, so the vertex buffer must be
  // bound first.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        Offset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
  indices_ = state_.NewBuffer();
}

void GlQuadBatch::Begin(const glm::mat4& matrix) {
  // Quads already gathered belong to the old matrix and must be drawn before it is replaced.
  Flush();
  matrix_ = matrix;
  matrixSent_ = false;
}

void GlQuadBatch::Add(const std::array<Vector3, 4>& corners, const Color& color, QuadMode mode,
                      GLuint texture, const std::array<Vector2, 4>* uvs) {
  AddCorners(corners, {color, color, color, color}, mode, texture, uvs ? *uvs : kUnitUvs);
}

void GlQuadBatch::Add(const Quad& quad) {
  AddCorners(quad.corners, quad.colors, quad.mode, quad.texture, kUnitUvs);
}

void GlQuadBatch::AddCorners(const std::array<Vector3, 4>& corners,
                             const std::array<Color, 4>& colors, QuadMode mode, GLuint texture,
                             const std::array<Vector2, 4>& uvs) {
  if (mode != mode_ || texture != texture_) {
    Flush();
    mode_ = mode;
    texture_ = texture;
  }
  for (int i = 0; i < 4; ++i) vertices_.push_back({corners[i], uvs[i], colors[i]});
}

void GlQuadBatch::Flush() {
  // Without a working program the quads are dropped, so the list does not grow from frame to
  // frame.
  if (vertices_.empty() || !ready_) {
    vertices_.clear();
    return;
  }
  const std::size_t quads = vertices_.size() / 4;
  // The element buffer binding is part of the vertex array's state, so this comes before the index
  // upload below.
  state_.BindVertexArray(vao_);
  // Indices follow the same pattern for any batch, so they are rebuilt only for a batch larger
  // than all before. The second quad (b = 4) gives 4, 5, 6 and 4, 6, 7: two triangles sharing the
  // diagonal from first to third corner. A smaller batch uses the front of the same buffer.
  if (quads * 6 > indexCapacity_) {
    std::vector<std::uint32_t> indices;
    indices.reserve(quads * 6);
    for (std::uint32_t q = 0; q < quads; ++q) {
      const std::uint32_t b = q * 4;
      indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    indexCapacity_ = indices.size();
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  state_.UseProgram(program_.id());
  // Uniform values stay with the program between draws, so the matrix goes out once per Begin and
  // the mode only when it differs; modeSent_ starts at -1 to force the first send.
  if (!matrixSent_) {
    glUniformMatrix4fv(program_[Uniform::Matrix], 1, GL_FALSE, glm::value_ptr(matrix_));
    matrixSent_ = true;
  }
  if (modeSent_ != static_cast<int>(mode_)) {
    modeSent_ = static_cast<int>(mode_);
    glUniform1i(program_[Uniform::Mode], modeSent_);
  }
  state_.BindTexture(0, texture_);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_INT, nullptr);
  ++drawCalls_;
  vertices_.clear();
}

}  // namespace engine::gl
