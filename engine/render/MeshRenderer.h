#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/FieldCodec.h"
#include "engine/math/Color.h"
#include "engine/render/Mesh.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A mesh as content names it: the name and the shared mesh it stands for.
struct MeshRef {
  std::string name;
  std::shared_ptr<const Mesh> mesh;
};

// Authored as a string: a built-in shape ("box", "sphere", "cylinder", "capsule", "plane";
// see BuiltinShapes.h) or a model file, "models/<name>.gltf" (or "models/<name>.gltf#<node>" for
// one part of it; see ModelFile.h). An unknown name, a missing model
// or one that cannot be read fails the file.
template <>
struct FieldCodec<MeshRef> {
  static void Read(const nlohmann::json& value, MeshRef& field, ReadContext& context);
};

// Draws a mesh at its object's transform in the lit material, in its colour, while enabled on
// an active object. Surfaces of a model that keep their own colour are not tinted.
class MeshRenderer : public Behaviour {
 public:
  const std::string& mesh() const { return mesh_.name; }
  // The shared geometry; null until content or code gives one.
  const std::shared_ptr<const Mesh>& sharedMesh() const { return mesh_.mesh; }
  void sharedMesh(std::shared_ptr<const Mesh> mesh);
  const Color& color() const { return color_; }
  void color(const Color& value) { color_ = value; }
  bool castShadows() const { return castShadows_; }
  void castShadows(bool value) { castShadows_ = value; }

  static void Reflect(TypeBuilder<MeshRenderer>& type);

 private:
  MeshRef mesh_;
  Color color_ = Colors::white;
  bool castShadows_ = true;
};

}  // namespace engine
