/*
 * Holds meshes in GL buffers and draws many instances of one in a single call. UploadAll gives the
 * mesh library a callback, through which Upload builds a vertex array over vertex, index and
 * instance buffers. Draw refills only the instance buffer. Meshes are keyed by address, so a mesh
 * must stay in place for as long as it may be drawn.
 */
#include "engine/render/gl/GlMeshes.h"

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/render/MeshLibrary.h"

namespace engine::gl {
namespace {

// With a buffer bound, GL reads this pointer argument as a byte offset into it.
const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

GlMeshes::~GlMeshes() {
  // The library's callback captures this, so it is withdrawn before the object goes; library_ is
  // null if UploadAll never ran.
  if (library_) library_->Unwatch();
  for (auto& [mesh, gpu] : meshes_) {
    state_.DeleteVertexArray(gpu.vao);
    const GLuint buffers[] = {gpu.vertices, gpu.indices, gpu.instances};
    glDeleteBuffers(3, buffers);
  }
}

void GlMeshes::UploadAll() {
  library_ = &Engine::Current().Service<MeshLibrary>();
  library_->Watch([this](const Mesh& mesh) { Upload(mesh); });
}

void GlMeshes::Upload(const Mesh& mesh) {
  // A mesh without indices has nothing to draw, and one reported again keeps its first upload.
  if (mesh.indices.empty() || meshes_.contains(&mesh)) return;
  Gpu gpu;
  gpu.vao = state_.NewVertexArray();
  state_.BindVertexArray(gpu.vao);
  gpu.vertices = state_.NewBuffer();
  // Each attribute pointer records the array buffer bound when it is set, so this must precede
  // attributes 0 to 3, and binding the instance buffer later leaves them alone.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)),
               mesh.vertices.data(), GL_STATIC_DRAW);
  constexpr GLsizei stride = sizeof(MeshVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, tint)));

  gpu.indices = state_.NewBuffer();
  // The index buffer binding is stored in the vertex array itself, so that array must be bound
  // here.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());

  gpu.instances = state_.NewBuffer();
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
  constexpr GLsizei instanceStride = sizeof(MeshInstance);
  // A matrix attribute fills four locations, one for each column: column 2 goes to location 6, 32
  // bytes into the model matrix.
  for (int column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(4 + column);
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          Offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex.
    glVertexAttribDivisor(4 + column, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, instanceStride,
                        Offset(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(8, 1);
  meshes_.emplace(&mesh, gpu);
}

// Returns the number of triangles drawn, 0 when there are no instances or the mesh was not
// uploaded.
std::size_t GlMeshes::Draw(const Mesh& mesh, const std::vector<MeshInstance>& instances) {
  const auto found = meshes_.find(&mesh);
  if (instances.empty() || found == meshes_.end()) return 0;
  Gpu& gpu = found->second;
  state_.BindVertexArray(gpu.vao);
  // The vertex array refers to this buffer by name, so new storage needs no new attribute
  // pointers.
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
  // Fresh storage for every draw: a mesh is drawn in more than one pass of a frame, and writing
  // into storage an earlier draw still reads would wait for that draw to finish.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.data(), GL_STREAM_DRAW);
  // The null pointer is offset 0 in the index buffer that the vertex array carries.
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  return mesh.triangleCount() * instances.size();
}

}  // namespace engine::gl
