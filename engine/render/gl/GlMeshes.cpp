#include "engine/render/gl/GlMeshes.h"

#include <cstdint>

namespace engine::gl {
namespace {

const void* Offset(std::size_t bytes) {
  return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes));
}

}  // namespace

GlMeshes::~GlMeshes() {
  for (auto& [mesh, gpu] : meshes_) {
    glDeleteVertexArrays(1, &gpu.vao);
    const GLuint buffers[] = {gpu.vertices, gpu.indices, gpu.instances};
    glDeleteBuffers(3, buffers);
  }
}

GlMeshes::Gpu& GlMeshes::Upload(const Mesh& mesh) {
  Gpu gpu;
  glGenVertexArrays(1, &gpu.vao);
  glBindVertexArray(gpu.vao);
  glGenBuffers(1, &gpu.vertices);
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

  glGenBuffers(1, &gpu.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());

  glGenBuffers(1, &gpu.instances);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
  constexpr GLsizei instanceStride = sizeof(MeshInstance);
  for (int column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(4 + column);
    glVertexAttribPointer(4 + column, 4, GL_FLOAT, GL_FALSE, instanceStride,
                          Offset(offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
    glVertexAttribDivisor(4 + column, 1);
  }
  glEnableVertexAttribArray(8);
  glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, instanceStride,
                        Offset(offsetof(MeshInstance, color)));
  glVertexAttribDivisor(8, 1);
  glBindVertexArray(0);
  return meshes_.emplace(&mesh, gpu).first->second;
}

std::size_t GlMeshes::Draw(const Mesh& mesh, const std::vector<MeshInstance>& instances) {
  if (instances.empty() || mesh.indices.empty()) return 0;
  auto found = meshes_.find(&mesh);
  Gpu& gpu = found != meshes_.end() ? found->second : Upload(mesh);
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(MeshInstance)),
               instances.data(), GL_STREAM_DRAW);
  glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size()));
  glBindVertexArray(0);
  return mesh.triangleCount() * instances.size();
}

}  // namespace engine::gl
