#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlState.h"

namespace engine {
class MeshLibrary;
}

namespace engine::gl {

// The GPU copies of the engine's meshes, each uploaded when the mesh library gains it (as
// content loads) and kept for the renderer's life. Every copy of a mesh in a pass goes out in
// one instanced draw.
class GlMeshes {
 public:
  explicit GlMeshes(GlState& state) : state_(state) {}
  ~GlMeshes();
  GlMeshes(const GlMeshes&) = delete;
  GlMeshes& operator=(const GlMeshes&) = delete;

  // Uploads every mesh of the engine's library, and from now on each one it gains.
  void UploadAll();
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

  void Upload(const Mesh& mesh);

  GlState& state_;
  std::unordered_map<const Mesh*, Gpu> meshes_;
  MeshLibrary* library_ = nullptr;  // watched, once uploading; it outlives the renderer
};

}  // namespace engine::gl
