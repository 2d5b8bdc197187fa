#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

// The GPU copies of the meshes drawn so far, each uploaded the first time it is drawn and kept
// for the renderer's life (meshes are shared and live as long as the engine). Every copy of a
// mesh in a pass goes out in one instanced draw.
class GlMeshes {
 public:
  GlMeshes() = default;
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  // Draws every instance with the program in use; returns the triangles drawn.
  std::size_t Draw(const Mesh& mesh, const std::vector<MeshInstance>& instances);

 private:
  struct Gpu {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLuint instances = 0;
    GLsizei indexCount = 0;
  };

  Gpu& Upload(const Mesh& mesh);

  std::unordered_map<const Mesh*, Gpu> meshes_;
};

}  // namespace engine::gl
