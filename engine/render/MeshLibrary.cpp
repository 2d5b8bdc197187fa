/*
 * Resolves mesh names to shared meshes and keeps them. Find tries its cache, then the built-in
 * shapes, then a model file, whose parsed form is kept under its checked path for other parts.
 * Meshes from Find and from Adopt both end in Keep, which also tells the watcher; Watch first
 * replays the meshes kept so far.
 */
#include "engine/render/MeshLibrary.h"

#include <optional>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/ReadContext.h"
#include "engine/render/BuiltinShapes.h"
#include "engine/render/ModelFile.h"

namespace engine {
namespace {

constexpr std::string_view kExpected =
    "\"box\", \"sphere\", \"cylinder\", \"capsule\", \"plane\" or \"models/<name>.gltf\"";

// "models/<name>.gltf", or "models/<name>.gltf#<node>" for one part of a model.
struct ModelName {
  std::string_view path;
  std::string_view node;
};

// "models/car.gltf#wheel" gives the path "models/car.gltf" and the node "wheel". With no '#', hash
// is npos and substr takes the whole name; a '#' with nothing after it is refused.
std::optional<ModelName> SplitModelName(std::string_view name) {
  const std::size_t hash = name.find('#');
  const ModelName split{name.substr(0, hash), hash == std::string_view::npos
                                                  ? std::string_view()
                                                  : name.substr(hash + 1)};
  if (!split.path.starts_with("models/") || !split.path.ends_with(".gltf")) return std::nullopt;
  if (hash != std::string_view::npos && split.node.empty()) return std::nullopt;
  return split;
}

}  // namespace

std::shared_ptr<const Mesh> MeshLibrary::Find(std::string_view name, ReadContext& context) {
  if (auto found = named_.find(std::string(name)); found != named_.end()) return found->second;
  std::shared_ptr<const Mesh> mesh = MakeBuiltinShape(name);
  if (!mesh) {
    const std::optional<ModelName> model = SplitModelName(name);
    // Must not return, as model is dereferenced below.
    if (!model) context.Fail(kExpected);
    const ContentLibrary& library = Engine::Current().Service<ContentLibrary>();
    const std::string key = library.CheckedPath(model->path, context);
    std::string error;
    // A file that fails to open leaves a null entry, so a later call tries it again.
    std::shared_ptr<const ModelFile>& file = files_[key];
    if (!file) file = ModelFile::Open(library.root(), key, error);
    std::shared_ptr<Mesh> read = file ? file->ReadMesh(std::string(model->node), error) : nullptr;
    if (!read)
      context.Fail("a glTF 2.0 model with triangles (" + std::string(name) + ": " + error + ")");
    read->name = name;
    mesh = std::move(read);
  }
  // Reached on success only, so a failed name is not cached.
  named_.emplace(std::string(name), mesh);
  Keep(mesh);
  return mesh;
}

void MeshLibrary::Adopt(std::shared_ptr<const Mesh> mesh) {
  if (mesh && !known_.contains(mesh.get())) Keep(std::move(mesh));
}

void MeshLibrary::Keep(std::shared_ptr<const Mesh> mesh) {
  // Taken before the move empties mesh; the raw address stays good because kept_ shares ownership.
  known_.insert(mesh.get());
  kept_.push_back(std::move(mesh));
  if (watcher_) watcher_(*kept_.back());
}

void MeshLibrary::Watch(std::function<void(const Mesh&)> added) {
  watcher_ = std::move(added);
  for (const auto& mesh : kept_) watcher_(*mesh);
}

}  // namespace engine
