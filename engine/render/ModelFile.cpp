#include "engine/render/ModelFile.h"

#include <tiny_gltf.h>

#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

namespace engine {
namespace {

glm::mat4 LocalMatrix(const tinygltf::Node& node) {
  if (node.matrix.size() == 16) {
    glm::dmat4 m = glm::make_mat4(node.matrix.data());
    return glm::mat4(m);
  }
  glm::mat4 m(1.0f);
  if (node.translation.size() == 3)
    m = glm::translate(m, Vector3(node.translation[0], node.translation[1], node.translation[2]));
  if (node.rotation.size() == 4)
    m *= glm::mat4_cast(
        glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                  static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
  if (node.scale.size() == 3)
    m = glm::scale(m, Vector3(node.scale[0], node.scale[1], node.scale[2]));
  return m;
}

class Reader {
 public:
  Reader(const tinygltf::Model& model, Mesh& mesh, std::string& error)
      : model_(model), mesh_(mesh), error_(error) {}

  bool Node(int index, const glm::mat4& parent, int depth) {
    if (index < 0 || index >= static_cast<int>(model_.nodes.size()) || depth > 64)
      return Fail("a node index that exists, in a tree");
    const tinygltf::Node& node = model_.nodes[index];
    const glm::mat4 world = depth == 0 ? parent : parent * LocalMatrix(node);
    if (node.mesh >= 0 && !Mesh(node.mesh, world)) return false;
    for (int child : node.children)
      if (!Node(child, world, depth + 1)) return false;
    return true;
  }

  bool Fail(const std::string& what) {
    error_ = "expected " + what;
    return false;
  }

 private:
  // The floats of an accessor of `components` floats per element, or empty.
  std::vector<float> Floats(int accessorIndex, int components) {
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model_.accessors.size())) return {};
    const tinygltf::Accessor& accessor = model_.accessors[accessorIndex];
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        tinygltf::GetNumComponentsInType(accessor.type) != components)
      return {};
    const unsigned char* data = Data(accessor, components * 4);
    if (!data) return {};
    std::vector<float> out(accessor.count * components);
    const int stride = Stride(accessor, components * 4);
    for (std::size_t i = 0; i < accessor.count; ++i)
      std::memcpy(&out[i * components], data + i * stride, components * 4);
    return out;
  }

  std::vector<std::uint32_t> Indices(int accessorIndex, std::size_t vertexCount) {
    std::vector<std::uint32_t> out;
    if (accessorIndex < 0) {
      for (std::uint32_t i = 0; i < vertexCount; ++i) out.push_back(i);
      return out;
    }
    if (accessorIndex >= static_cast<int>(model_.accessors.size())) return {};
    const tinygltf::Accessor& accessor = model_.accessors[accessorIndex];
    const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    if (size != 1 && size != 2 && size != 4) return {};
    const unsigned char* data = Data(accessor, size);
    if (!data) return {};
    const int stride = Stride(accessor, size);
    for (std::size_t i = 0; i < accessor.count; ++i) {
      const unsigned char* at = data + i * stride;
      std::uint32_t value = 0;
      if (size == 1) value = *at;
      if (size == 2) value = *reinterpret_cast<const std::uint16_t*>(at);
      if (size == 4) value = *reinterpret_cast<const std::uint32_t*>(at);
      if (value >= vertexCount) return {};
      out.push_back(value);
    }
    return out;
  }

  int Stride(const tinygltf::Accessor& accessor, int elementSize) const {
    const int stride = accessor.ByteStride(model_.bufferViews[accessor.bufferView]);
    return stride > 0 ? stride : elementSize;
  }

  // The accessor's first byte once all its elements lie inside its buffer, else null.
  const unsigned char* Data(const tinygltf::Accessor& accessor, int elementSize) const {
    if (accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model_.bufferViews.size()))
      return nullptr;
    const tinygltf::BufferView& view = model_.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model_.buffers.size())) return nullptr;
    const std::vector<unsigned char>& buffer = model_.buffers[view.buffer].data;
    const int stride = Stride(accessor, elementSize);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count == 0) return nullptr;
    const std::size_t end = start + (accessor.count - 1) * stride + elementSize;
    if (end > buffer.size() || end > view.byteOffset + view.byteLength) return nullptr;
    return buffer.data() + start;
  }

  bool Mesh(int index, const glm::mat4& world) {
    if (index >= static_cast<int>(model_.meshes.size())) return Fail("a mesh index that exists");
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    for (const tinygltf::Primitive& primitive : model_.meshes[index].primitives) {
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;
      const auto position = primitive.attributes.find("POSITION");
      if (position == primitive.attributes.end())
        return Fail("a POSITION attribute on every primitive");
      const std::vector<float> positions = Floats(position->second, 3);
      if (positions.empty()) return Fail("POSITION as float triples inside its buffer");
      const std::size_t count = positions.size() / 3;
      std::vector<float> normals;
      if (const auto normal = primitive.attributes.find("NORMAL");
          normal != primitive.attributes.end())
        normals = Floats(normal->second, 3);
      if (normals.size() != positions.size()) return Fail("NORMAL as float triples, one a vertex");
      const std::vector<std::uint32_t> indices = Indices(primitive.indices, count);
      if (indices.empty() || indices.size() % 3 != 0)
        return Fail("indices of whole triangles, each naming a vertex");

      Color color = Colors::white;
      float tint = 1.0f;
      if (primitive.material >= 0 &&
          primitive.material < static_cast<int>(model_.materials.size())) {
        const tinygltf::Material& material = model_.materials[primitive.material];
        const std::vector<double>& base = material.pbrMetallicRoughness.baseColorFactor;
        if (base.size() == 4)
          color = {static_cast<float>(base[0]), static_cast<float>(base[1]),
                   static_cast<float>(base[2]), static_cast<float>(base[3])};
        tint = material.name == "tint" ? 1.0f : 0.0f;
      }
      const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
      for (std::size_t i = 0; i < count; ++i) {
        const Vector3 p(positions[3 * i], positions[3 * i + 1], positions[3 * i + 2]);
        const Vector3 n(normals[3 * i], normals[3 * i + 1], normals[3 * i + 2]);
        const Vector3 worldNormal = normalMatrix * n;
        mesh_.vertices.push_back(
            {Vector3(world * Vector4(p, 1.0f)),
             glm::length(worldNormal) > 0 ? glm::normalize(worldNormal) : Vectors::up, color,
             tint});
      }
      for (std::uint32_t i : indices) mesh_.indices.push_back(first + i);
    }
    return true;
  }

  const tinygltf::Model& model_;
  engine::Mesh& mesh_;
  std::string& error_;
};

}  // namespace

std::shared_ptr<Mesh> ReadModelFile(const std::filesystem::path& file, const std::string& node,
                                    std::string& error) {
  tinygltf::TinyGLTF loader;
  tinygltf::Model model;
  std::string warning;
  if (!loader.LoadASCIIFromFile(&model, &error, &warning, file.string())) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    if (error.empty()) error = "not a glTF 2.0 file";
    return nullptr;
  }
  auto mesh = std::make_shared<Mesh>();
  Reader reader(model, *mesh, error);
  if (!node.empty()) {
    int found = -1;
    for (std::size_t i = 0; i < model.nodes.size(); ++i)
      if (model.nodes[i].name == node) found = static_cast<int>(i);
    if (found < 0) {
      error = "expected a node named " + node;
      return nullptr;
    }
    if (!reader.Node(found, glm::mat4(1.0f), 0)) return nullptr;
  } else {
    const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
    if (scene >= static_cast<int>(model.scenes.size())) {
      error = "expected a scene";
      return nullptr;
    }
    // Roots are placed by their own transforms: depth 1 applies them.
    for (int root : model.scenes[scene].nodes) {
      if (root < 0 || root >= static_cast<int>(model.nodes.size())) {
        reader.Fail("a node index that exists, in a tree");
        return nullptr;
      }
      if (!reader.Node(root, LocalMatrix(model.nodes[root]), 0)) return nullptr;
    }
  }
  if (mesh->indices.empty()) {
    error = "expected triangles";
    return nullptr;
  }
  return mesh;
}

}  // namespace engine
