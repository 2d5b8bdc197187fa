#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// Reads the triangles of a glTF 2.0 model (.gltf with its buffers) into one mesh in the
// model's own space: every mesh node of the default scene, placed by its node transforms.
// With a `node` name only that node's subtree is read, in that node's own space, so one file
// can hold the separate parts of a body. Each material's base colour becomes the vertex colour;
// a material named "tint" takes the renderer's colour instead.
// `file` is a path under `contentRoot`, and the buffers it names must be files there too.
// Null, with the reason in `error` (naming the accessor, view, buffer or node at fault), for a
// file that cannot be read, holds no triangles, or whose numbers do not hold: data outside its
// buffers, a node reached twice, a number beyond float range, more than a model of the game
// may have.
// A glTF file parsed once, so each of the parts named in it is read without parsing the file
// again. Open and ReadMesh fail as ReadModelFile does.
class ModelFile {
 public:
  static std::shared_ptr<const ModelFile> Open(const std::filesystem::path& contentRoot,
                                               const std::string& file, std::string& error);
  ~ModelFile();

  std::shared_ptr<Mesh> ReadMesh(const std::string& node, std::string& error) const;

 private:
  struct Parsed;  // the library's model, kept out of this header
  explicit ModelFile(std::unique_ptr<const Parsed> parsed);

  std::unique_ptr<const Parsed> parsed_;
};

std::shared_ptr<Mesh> ReadModelFile(const std::filesystem::path& contentRoot,
                                    const std::string& file, const std::string& node,
                                    std::string& error);

}  // namespace engine
