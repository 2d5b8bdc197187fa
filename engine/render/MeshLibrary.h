#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/render/Mesh.h"

namespace engine {

class ModelFile;
class ReadContext;

// Every mesh a renderer may be given, each kept as long as the engine: those content names,
// made or read once per engine and shared by every renderer that shows it (the built-in
// shapes by name, models by their path under content/), and those code gives a renderer.
class MeshLibrary final : public EngineService {
 public:
  // The mesh `name` stands for; `context` fails for a name that is no shape, a model path that
  // does not exist, or a model file that cannot be read.
  std::shared_ptr<const Mesh> Find(std::string_view name, ReadContext& context);
  // Keeps a mesh a renderer was given (once however often it is given).
  void Adopt(std::shared_ptr<const Mesh> mesh);

  // Calls `added` for every mesh kept now and for each one kept later, until Unwatch: a
  // renderer makes its GPU copies as content loads, never while it draws.
  void Watch(std::function<void(const Mesh&)> added);
  void Unwatch() { watcher_ = nullptr; }

 private:
  void Keep(std::shared_ptr<const Mesh> mesh);

  std::unordered_map<std::string, std::shared_ptr<const Mesh>> named_;
  // Each model file parsed once for all the parts read from it.
  std::unordered_map<std::string, std::shared_ptr<const ModelFile>> files_;
  std::vector<std::shared_ptr<const Mesh>> kept_;
  std::unordered_set<const Mesh*> known_;
  std::function<void(const Mesh&)> watcher_;
};

}  // namespace engine
