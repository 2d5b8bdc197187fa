/*
 * Reads a glTF model and flattens a node tree of it into one mesh. Open takes the text through the
 * size and nesting checks and parses it with tinygltf, whose file access goes through the
 * ContentFiles callbacks. ReadMesh then walks the parsed nodes with a Reader, which checks indexes
 * and ranges before it uses them and appends transformed vertices to the mesh. Problems found on
 * the way are thrown as ModelProblem; Open and ReadMesh catch them and hand back null with the
 * text in error.
 */
#include "engine/render/ModelFile.h"

#include <tiny_gltf.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <limits>
#include <system_error>

#include "engine/content/JsonText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// What a model of this game may be. The numbers of a glTF file say where its vertices are and
// how many there are; a model with wrong ones is refused before any of them is trusted.
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;  // the .gltf, and all its buffers together
constexpr std::size_t kMaxVertices = 1u << 20;
constexpr std::size_t kMaxIndices = 3u << 20;
constexpr int kMaxNodeDepth = 64;

// Why a model cannot be read, thrown from deep in the walk to the one place that reports it.
struct ModelProblem {
  std::string what;
};

[[noreturn]] void Fail(const std::string& expected) {
  throw ModelProblem{"expected " + expected};
}

std::string Numbered(const char* kind, std::size_t index) {
  return std::string(kind) + " " + std::to_string(index);
}

// The files a model may read besides itself: regular files inside the content folder, read
// whole, no more than kMaxFileBytes of them in all.
struct ContentFiles {
  // Absolute, normalized and without a trailing separator, as LoadModel prepares it; Inside
  // compares paths by their text.
  fs::path root;
  std::string modelFolder;
  std::uintmax_t bytesLeft = kMaxFileBytes;
  // The first name the model gave that is no such file, as written in the model.
  std::string refused;

  // Compares normalized paths, so a way out shows as a leading "..": with the root /game/content,
  // the name /game/content/models/../../save.bin becomes /game/save.bin, which is ../save.bin from
  // the root. An empty result means that there is no relative path.
  bool Inside(const std::string& file) const {
    std::error_code ignored;
    const fs::path relative =
        fs::absolute(file, ignored).lexically_normal().lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && fs::is_regular_file(file, ignored);
  }

  // The library looks for a name in the model's folder, then in the working folder.
  void Refuse(std::string_view file) {
    if (!refused.empty()) return;
    // Gives back the name as the model has it: content/models/car.bin, for a model in
    // content/models, becomes car.bin.
    for (const std::string& folder : {modelFolder + "/", std::string("./")})
      if (file.starts_with(folder)) file.remove_prefix(folder.size());
    refused = file;
  }
};

bool Exists(const std::string& file, void* userData) {
  auto& files = *static_cast<ContentFiles*>(userData);
  if (files.Inside(file)) return true;
  files.Refuse(file);
  return false;
}

// A path is a name here, never something to expand.
std::string AsWritten(const std::string& file, void*) {
  return file;
}

bool ReadInside(std::vector<unsigned char>* out, std::string* error, const std::string& file,
                void* userData) {
  auto& files = *static_cast<ContentFiles*>(userData);
  if (!files.Inside(file)) {
    *error = "not a file inside the content folder";
    return false;
  }
  std::error_code failure;
  const std::uintmax_t size = fs::file_size(file, failure);
  // failure comes first, because size means nothing when it is set. The limit is what earlier
  // buffers left: after one of 10 MB, 6 MB remain.
  if (failure || size > files.bytesLeft) {
    *error = "more than " + std::to_string(kMaxFileBytes >> 20) + " MB for the model in all";
    return false;
  }
  files.bytesLeft -= size;
  out->resize(static_cast<std::size_t>(size));
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size))) {
    *error = "cannot be read";
    return false;
  }
  return true;
}

bool NeverWrite(std::string* error, const std::string&, const std::vector<unsigned char>&, void*) {
  *error = "models are only read";
  return false;
}

// Meshes take no pictures: an image in a model is neither decoded nor kept.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int,
               const unsigned char*, int, void*) {
  return true;
}

float AsFloat(double value, const std::string& what) {
  // Written as a negated <= because comparisons with NaN are false: NaN is refused here along with
  // infinities and values such as 1e39.
  if (!(std::abs(value) <= std::numeric_limits<float>::max()))
    Fail(what + " as finite numbers within float range");
  return static_cast<float>(value);
}

// A matrix of 16 numbers is taken as it is, and the separate parts are then not looked at. With
// neither matrix nor parts, the result is the identity.
glm::mat4 LocalMatrix(const tinygltf::Node& node, std::size_t index) {
  const std::string what = Numbered("node", index) + "'s transform";
  if (node.matrix.size() == 16) {
    glm::mat4 m;
    // Both sides store one column after another: number 13 goes to m[3][1], the y of the
    // translation.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = AsFloat(node.matrix[i], what);
    return m;
  }
  glm::mat4 m(1.0f);
  const auto vector = [&](const std::vector<double>& v) {
    return Vector3(AsFloat(v[0], what), AsFloat(v[1], what), AsFloat(v[2], what));
  };
  // Multiplying in this order makes translation * rotation * scale, so a vertex is scaled first
  // and moved last.
  if (node.translation.size() == 3) m = glm::translate(m, vector(node.translation));
  // The file lists a quaternion as x, y, z, w, and glm's constructor is given w first.
  if (node.rotation.size() == 4)
    m *=
        glm::mat4_cast(glm::quat(AsFloat(node.rotation[3], what), AsFloat(node.rotation[0], what),
                                 AsFloat(node.rotation[1], what), AsFloat(node.rotation[2], what)));
  if (node.scale.size() == 3) m = glm::scale(m, vector(node.scale));
  return m;
}

// Where the elements of an accessor lie: each of them checked to be inside its buffer view,
// and the view inside its buffer.
struct Elements {
  const unsigned char* first;
  std::size_t count;
  std::size_t stride;

  const unsigned char* operator[](std::size_t i) const { return first + i * stride; }
};

// Collects the triangles below one or more nodes into a single mesh, in the space of the starting
// matrix. It keeps references to the model and the mesh, so both must outlive it. A Fail part way
// leaves the mesh half filled; ReadMesh drops it then.
class Reader {
 public:
  Reader(const tinygltf::Model& model, Mesh& mesh)
      : model_(model), mesh_(mesh), visited_(model.nodes.size(), false) {
    // Must run before any walk: Node indexes model_.nodes with child numbers on the strength of
    // this check.
    CheckOneParentEach();
  }

  // world is the full matrix for this node's mesh; the node's own transform isn't looked up here,
  // which lets ReadMesh leave out that of a named part.
  void Node(int index, const glm::mat4& world, int depth) {
    if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size())
      Fail("a node index that exists, in a tree");
    // A second visit means a cycle or a root listed twice; without the test a cycle would recurse
    // until the depth limit.
    if (visited_[index]) Fail(Numbered("node", index) + " to be reached once, in a tree");
    // The starting node has depth 0, so a chain of 65 nodes passes and the next one fails.
    if (depth > kMaxNodeDepth)
      Fail("nodes nested at most " + std::to_string(kMaxNodeDepth) + " deep");
    visited_[index] = true;
    const tinygltf::Node& node = model_.nodes[index];
    if (node.mesh >= 0) Mesh(node.mesh, world);
    for (int child : node.children)
      Node(child, world * LocalMatrix(model_.nodes[child], child), depth + 1);
  }

  void SceneRoot(int index) {
    // Tested before LocalMatrix is given the node, which is earlier than Node's own test.
    if (index < 0 || static_cast<std::size_t>(index) >= model_.nodes.size())
      Fail("a node index that exists, in a tree");
    if (parents_[index] >= 0)
      Fail(Numbered("node", index) + ", a root of the scene, to be no node's child");
    // Roots are placed by their own transforms.
    Node(index, LocalMatrix(model_.nodes[index], index), 0);
  }

 private:
  // A node is the child of one node at most: two parents would make it, and all below it, twice.
  void CheckOneParentEach() {
    parents_.assign(model_.nodes.size(), -1);
    for (std::size_t parent = 0; parent < model_.nodes.size(); ++parent) {
      for (int child : model_.nodes[parent].children) {
        if (child < 0 || static_cast<std::size_t>(child) >= model_.nodes.size())
          Fail(Numbered("node", parent) + "'s children to be nodes that exist");
        if (parents_[child] >= 0)
          Fail(Numbered("node", child) + " to be the child of one node at most");
        parents_[child] = static_cast<int>(parent);
      }
    }
  }

  const tinygltf::Accessor& AccessorAt(int index, const std::string& use) const {
    if (index < 0 || static_cast<std::size_t>(index) >= model_.accessors.size())
      Fail(use + " to name an accessor that exists");
    return model_.accessors[index];
  }

  // index must have passed AccessorAt. The result points into the model's buffer and stays good
  // while the model is unchanged.
  Elements ElementsOf(int index, std::size_t elementSize) const {
    const tinygltf::Accessor& accessor = model_.accessors[index];
    const std::string name = Numbered("accessor", index);
    if (accessor.bufferView < 0 ||
        static_cast<std::size_t>(accessor.bufferView) >= model_.bufferViews.size())
      Fail(name + " to name a buffer view that exists");
    const std::string viewName = Numbered("buffer view", accessor.bufferView);
    const tinygltf::BufferView& view = model_.bufferViews[accessor.bufferView];
    if (view.buffer < 0 || static_cast<std::size_t>(view.buffer) >= model_.buffers.size())
      Fail(viewName + " to name a buffer that exists");
    const std::vector<unsigned char>& buffer = model_.buffers[view.buffer].data;
    // Each sum and product below is checked before it is made, so no number of the file can
    // wrap one round to a small value.
    if (view.byteOffset > buffer.size() || view.byteLength > buffer.size() - view.byteOffset)
      Fail(viewName + " inside its buffer");
    // A stride of 0 means the elements lie side by side.
    const std::size_t stride = view.byteStride == 0 ? elementSize : view.byteStride;
    if (stride < elementSize) Fail(viewName + "'s stride to hold a whole element of " + name);
    const std::size_t length = view.byteLength;
    // The last element needs its own size, not a whole stride. With length 48, offset 0, elements
    // of 12 and a stride of 16, (48 - 0 - 12) / 16 = 2, so count may be 3, the last one at bytes
    // 32 to 43. A count of 0 is refused first, so count - 1 can't wrap.
    if (accessor.count == 0 || accessor.byteOffset > length ||
        elementSize > length - accessor.byteOffset ||
        accessor.count - 1 > (length - accessor.byteOffset - elementSize) / stride)
      Fail(name + "'s elements inside " + viewName);
    return {buffer.data() + view.byteOffset + accessor.byteOffset, accessor.count, stride};
  }

  // The vectors of an accessor of float triples.
  std::vector<Vector3> Triples(int index, const std::string& use) const {
    const tinygltf::Accessor& accessor = AccessorAt(index, use);
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT ||
        accessor.type != TINYGLTF_TYPE_VEC3)
      Fail(use + " as float triples (" + Numbered("accessor", index) + ")");
    const Elements elements = ElementsOf(index, sizeof(float) * 3);
    // Filled by copying bytes, which needs no alignment in the buffer but relies on Vector3 being
    // three floats side by side.
    std::vector<Vector3> out(elements.count);
    for (std::size_t i = 0; i < elements.count; ++i)
      std::memcpy(&out[i], elements[i], sizeof(float) * 3);
    return out;
  }

  std::vector<std::uint32_t> Indices(int index, std::size_t vertexCount) const {
    std::vector<std::uint32_t> out;
    // A primitive without indices uses its vertices in order: 0, 1, 2 make the first triangle.
    if (index < 0) {
      for (std::uint32_t i = 0; i < vertexCount; ++i) out.push_back(i);
      return out;
    }
    const tinygltf::Accessor& accessor = AccessorAt(index, "indices");
    const int size = tinygltf::GetComponentSizeInBytes(accessor.componentType);
    if (accessor.type != TINYGLTF_TYPE_SCALAR ||
        (accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE &&
         accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
         accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT))
      Fail("indices as unsigned integers (" + Numbered("accessor", index) + ")");
    // Refuses a count before reserving room for it. The mesh never holds more than kMaxIndices, so
    // the subtraction can't wrap.
    if (accessor.count > kMaxIndices - mesh_.indices.size()) FailTooLarge();
    const Elements elements = ElementsOf(index, static_cast<std::size_t>(size));
    out.reserve(elements.count);
    for (std::size_t i = 0; i < elements.count; ++i) {
      // Any byte offset is allowed in the file, so a value is copied out, never loaded in place.
      std::uint8_t u8 = 0;
      std::uint16_t u16 = 0;
      std::uint32_t u32 = 0;
      if (size == 1) std::memcpy(&u8, elements[i], 1);
      if (size == 2) std::memcpy(&u16, elements[i], 2);
      if (size == 4) std::memcpy(&u32, elements[i], 4);
      const std::uint32_t value = size == 1 ? u8 : size == 2 ? u16 : u32;
      if (value >= vertexCount)
        Fail("indices naming a vertex (" + Numbered("accessor", index) + ")");
      out.push_back(value);
    }
    return out;
  }

  [[noreturn]] static void FailTooLarge() {
    Fail("a model of at most " + std::to_string(kMaxVertices) + " vertices and " +
         std::to_string(kMaxIndices / 3) + " triangles");
  }

  void Mesh(int index, const glm::mat4& world) {
    if (static_cast<std::size_t>(index) >= model_.meshes.size()) Fail("a mesh index that exists");
    // The inverse transpose keeps normals square to their surface under uneven scale: with a scale
    // of (2, 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0), still square to the surface line (1,
    // -1, 0), which becomes (2, -1, 0).
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(world)));
    for (const tinygltf::Primitive& primitive : model_.meshes[index].primitives) {
      // -1 is a mode left unset and counts as triangles. Points, lines, strips and fans are passed
      // over, not refused.
      if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) continue;
      const auto position = primitive.attributes.find("POSITION");
      if (position == primitive.attributes.end()) Fail("a POSITION attribute on every primitive");
      const auto normal = primitive.attributes.find("NORMAL");
      if (normal == primitive.attributes.end()) Fail("a NORMAL attribute on every primitive");
      const std::vector<Vector3> positions = Triples(position->second, "POSITION");
      if (positions.size() > kMaxVertices - mesh_.vertices.size()) FailTooLarge();
      const std::vector<Vector3> normals = Triples(normal->second, "NORMAL");
      if (normals.size() != positions.size()) Fail("NORMAL as float triples, one a vertex");
      const std::vector<std::uint32_t> indices = Indices(primitive.indices, positions.size());
      if (indices.empty() || indices.size() % 3 != 0)
        Fail("indices of whole triangles, each naming a vertex");
      // Indices tests the limit for a stored accessor; this test also covers indices that were
      // counted up.
      if (indices.size() > kMaxIndices - mesh_.indices.size()) FailTooLarge();

      // Without a material the surface is white and takes the renderer's colour. With one it keeps
      // the material's colour, unless the material is named "tint".
      Color color = Colors::white;
      float tint = 1.0f;
      if (primitive.material >= 0 &&
          static_cast<std::size_t>(primitive.material) < model_.materials.size()) {
        const tinygltf::Material& material = model_.materials[primitive.material];
        const std::vector<double>& base = material.pbrMetallicRoughness.baseColorFactor;
        const std::string what = Numbered("material", primitive.material) + "'s colour";
        if (base.size() == 4)
          color = {AsFloat(base[0], what), AsFloat(base[1], what), AsFloat(base[2], what),
                   AsFloat(base[3], what)};
        tint = material.name == "tint" ? 1.0f : 0.0f;
      }
      // Moves the primitive's indices behind the vertices already there: with 24 in the mesh, its
      // index 5 becomes 29.
      const auto first = static_cast<std::uint32_t>(mesh_.vertices.size());
      for (std::size_t i = 0; i < positions.size(); ++i) {
        // May have no length; the vertex then gets the up vector, as normalizing zero would give
        // NaN.
        const Vector3 worldNormal = normalMatrix * normals[i];
        mesh_.vertices.push_back(
            {Vector3(world * Vector4(positions[i], 1.0f)),
             glm::length(worldNormal) > 0 ? glm::normalize(worldNormal) : Vectors::up, color,
             tint});
      }
      for (std::uint32_t i : indices) mesh_.indices.push_back(first + i);
    }
  }

  const tinygltf::Model& model_;
  engine::Mesh& mesh_;
  std::vector<int> parents_;
  // Shared by all the roots of a scene, so a node is placed once per mesh.
  std::vector<bool> visited_;
};

// The model's text, read whole once it is a file of a size a model may have.
std::string ModelText(const fs::path& file) {
  std::error_code failure;
  if (!fs::is_regular_file(file, failure)) Fail("a file");
  const std::uintmax_t size = fs::file_size(file, failure);
  if (failure || size > kMaxFileBytes)
    Fail("a file of at most " + std::to_string(kMaxFileBytes >> 20) + " MB");
  std::string text(static_cast<std::size_t>(size), '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(text.data(), static_cast<std::streamsize>(text.size()))) Fail("a readable file");
  return text;
}

tinygltf::Model LoadModel(const fs::path& contentRoot, const fs::path& file) {
  const std::string text = ModelText(file);
  // The library walks the file's extras recursively.
  if (std::optional<JsonProblem> tooDeep = NestingTooDeep(text, JsonComments::Refused))
    throw ModelProblem{tooDeep->place + ": expected " + tooDeep->expected};
  fs::path root = fs::absolute(contentRoot).lexically_normal();
  // A root given as "content/" ends in an empty name; the parent path is the same folder without
  // it.
  if (!root.has_filename()) root = root.parent_path();
  ContentFiles files{root, file.parent_path().string(), kMaxFileBytes, {}};
  tinygltf::TinyGLTF loader;
  // The callbacks get the address of files, which outlives loader.
  loader.SetFsCallbacks({&Exists, &AsWritten, &ReadInside, &NeverWrite, &files});
  loader.SetImageLoader(&SkipImage, nullptr);
  tinygltf::Model model;
  std::string error;
  std::string warning;
  bool loaded = false;
  // Library exceptions become an ordinary error text, since Open catches ModelProblem alone.
  try {
    loaded = loader.LoadASCIIFromString(&model, &error, &warning, text.data(),
                                        static_cast<unsigned int>(text.size()),
                                        file.parent_path().string());
  } catch (const std::exception& thrown) {
    error = thrown.what();
  }
  // The library's message is replaced here, to show the name as the model wrote it.
  if (!loaded && !files.refused.empty() && error.starts_with("File not found"))
    Fail("each buffer a file inside the content folder (\"" + files.refused + "\" is none)");
  if (!loaded) {
    while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) error.pop_back();
    throw ModelProblem{error.empty() ? "not a glTF 2.0 file" : error};
  }
  return model;
}

}  // namespace

struct ModelFile::Parsed {
  tinygltf::Model model;
};

ModelFile::ModelFile(std::unique_ptr<const Parsed> parsed) : parsed_(std::move(parsed)) {}
ModelFile::~ModelFile() = default;

std::shared_ptr<const ModelFile> ModelFile::Open(const std::filesystem::path& contentRoot,
                                                 const std::string& file, std::string& error) {
  try {
    auto parsed = std::make_unique<Parsed>();
    parsed->model = LoadModel(contentRoot, contentRoot / file);
    return std::shared_ptr<const ModelFile>(new ModelFile(std::move(parsed)));
  } catch (const ModelProblem& problem) {
    error = problem.what;
    return nullptr;
  }
}

// Builds a new mesh from the kept model at each call, so several parts can be read from one parse.
// An empty node name asks for the whole scene.
std::shared_ptr<Mesh> ModelFile::ReadMesh(const std::string& node, std::string& error) const {
  const tinygltf::Model& model = parsed_->model;
  try {
    auto mesh = std::make_shared<Mesh>();
    Reader reader(model, *mesh);
    if (!node.empty()) {
      int found = -1;
      // Runs to the end, so of several nodes with this name the last one is used.
      for (std::size_t i = 0; i < model.nodes.size(); ++i)
        if (model.nodes[i].name == node) found = static_cast<int>(i);
      if (found < 0) Fail("a node named " + node);
      // The identity leaves out the node's own place in the model, so the part sits at its own
      // origin; its children keep their places relative to it.
      reader.Node(found, glm::mat4(1.0f), 0);
    } else {
      // A model that names no default scene has a negative number here and shows its first scene.
      const int scene = model.defaultScene >= 0 ? model.defaultScene : 0;
      if (static_cast<std::size_t>(scene) >= model.scenes.size()) Fail("a scene");
      for (int root : model.scenes[scene].nodes) reader.SceneRoot(root);
    }
    // Catches trees whose nodes have no mesh, or whose primitives are all of another mode.
    if (mesh->indices.empty()) Fail("triangles");
    return mesh;
  } catch (const ModelProblem& problem) {
    error = problem.what;
    return nullptr;
  }
}

// Parses the file anew at each call; for several parts of one model, call Open once and ReadMesh
// for each part.
std::shared_ptr<Mesh> ReadModelFile(const std::filesystem::path& contentRoot,
                                    const std::string& file, const std::string& node,
                                    std::string& error) {
  const std::shared_ptr<const ModelFile> model = ModelFile::Open(contentRoot, file, error);
  return model ? model->ReadMesh(node, error) : nullptr;
}

}  // namespace engine
