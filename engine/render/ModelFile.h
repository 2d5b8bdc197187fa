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
// Null, with the reason in `error`, for a file that cannot be read or holds no triangles.
std::shared_ptr<Mesh> ReadModelFile(const std::filesystem::path& file, const std::string& node,
                                    std::string& error);

}  // namespace engine
