/*
 * Connects mesh renderers to the mesh library, both for names read from content and for meshes
 * given by code. Either way the name and the pointer are set together.
 */
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/MeshLibrary.h"

namespace engine {

void FieldCodec<MeshRef>::Read(const nlohmann::json& value, MeshRef& field, ReadContext& context) {
  if (!value.is_string()) context.Fail("the name of a shape or a model path, as a string");
  const std::string name = value.get<std::string>();
  // Assigned after Find has returned, so field keeps its old value if Find throws.
  field = {name, Engine::Current().Service<MeshLibrary>().Find(name, context)};
}

void MeshRenderer::sharedMesh(std::shared_ptr<const Mesh> mesh) {
  if (mesh) Engine::Current().Service<MeshLibrary>().Adopt(mesh);
  // Null clears the name too; mesh is read here, before the move empties it.
  mesh_.name = mesh ? mesh->name : std::string();
  mesh_.mesh = std::move(mesh);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& type) {
  type.Field("mesh", &MeshRenderer::mesh_)
      .Field("color", &MeshRenderer::color_)
      .Field("castShadows", &MeshRenderer::castShadows_);
}

namespace {
const ComponentRegistration<MeshRenderer> registration{"MeshRenderer"};
}  // namespace

}  // namespace engine
