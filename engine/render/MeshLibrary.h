#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/EngineService.h"
#include "engine/render/Mesh.h"

namespace engine {

class ModelFile;
class ReadContext;

// The meshes content names, each made or read once per engine and shared by every renderer
// that shows it: the built-in shapes by name, models by their path under content/.
class MeshLibrary final : public EngineService {
 public:
  // The mesh `name` stands for; `context` fails for a name that is no shape, a model path that
  // does not exist, or a model file that cannot be read.
  std::shared_ptr<const Mesh> Find(std::string_view name, ReadContext& context);

 private:
  std::unordered_map<std::string, std::shared_ptr<const Mesh>> meshes_;
  // Each model file parsed once for all the parts read from it.
  std::unordered_map<std::string, std::shared_ptr<const ModelFile>> files_;
};

}  // namespace engine
