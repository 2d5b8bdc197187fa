#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// A content folder of its own, with one scene of renderers.
class MeshRendererContentTest : public ::testing::Test {
 protected:
  // Declared before the engine because the engine's content root is this folder's path; members
  // are built in this order and destroyed in reverse, so the folder also outlives the engine.
  testing::TempDir content;
  testing::TestEngine game{{.contentRoot = content.path()}};
  testing::LogCapture log;

  std::optional<ContentLibrary::Objects> ReadScene(const std::string& objects) {
    std::filesystem::create_directories(content.path() / "scenes");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before ReadObjects opens it.
    std::ofstream(content.path() / "scenes/s.json") << R"({ "objects": [ )" << objects << "] }";
    return Engine::Current().Service<ContentLibrary>().ReadObjects("scenes/s.json");
  }
};

// One red triangle in a node "Part" moved 2 along x under a root "Body", and the buffer inline.
constexpr const char* kTriangleModel = R"({
  "asset": { "version": "2.0" },
  "scene": 0,
  "scenes": [{ "nodes": [0] }],
  "nodes": [{ "name": "Body", "children": [1] },
            { "name": "Part", "translation": [2, 0, 0], "mesh": 0 }],
  "meshes": [{ "primitives": [{ "attributes": { "POSITION": 0, "NORMAL": 1 }, "indices": 2,
                                "material": 0 }] }],
  "materials": [{ "name": "paint", "pbrMetallicRoughness": { "baseColorFactor": [1, 0, 0, 1] } }],
  "buffers": [{ "byteLength": 80, "uri": "data:application/octet-stream;base64,AAAAAAAAAAAAAAAAAACAPwAAAAAAAAAAAAAAAAAAgD8AAAAAAAAAAAAAAAAAAIC/AAAAAAAAAAAAAIC/AAAAAAAAAAAAAIC/AAABAAIAAAA=" }],
  "bufferViews": [{ "buffer": 0, "byteOffset": 0, "byteLength": 72 },
                  { "buffer": 0, "byteOffset": 72, "byteLength": 6 }],
  "accessors": [
    { "bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3",
      "min": [0, 0, 0], "max": [1, 1, 0] },
    { "bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3" },
    { "bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR" }]
})";

// Both arguments are pasted in unescaped, and `fields` must be a whole JSON object. Renderer("a",
// "{}") gives an object with id "a" and one MeshRenderer whose fields are {}. Callers put the
// commas between objects themselves.
std::string Renderer(const std::string& id, const std::string& fields) {
  return R"({ "id": ")" + id + R"(", "components": [{ "type": "MeshRenderer", "fields": )" +
         fields + " }] }";
}

TEST_F(MeshRendererContentTest, EveryBuiltInShapeIsClosedGeometrySharedByName) {
  const std::vector<std::string> shapes = {"box", "sphere", "cylinder", "capsule", "plane"};
  std::string objects;
  // Each shape can end in a comma because "second box" follows the loop and closes the list
  // without one.
  for (const std::string& shape : shapes)
    objects += Renderer(shape, R"({ "mesh": ")" + shape + R"(" })") + ",";
  objects += Renderer("second box", R"({ "mesh": "box", "color": "#D64541",
                                         "castShadows": false })");
  const auto read = ReadScene(objects);
  ASSERT_TRUE(read);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  // Objects come back in the order they were written, so index i is shapes[i] and index 5 is
  // "second box".
  for (std::size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(shapes[i]);
    const MeshRenderer& renderer = *(*read)[i]->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer.mesh(), shapes[i]);
    ASSERT_TRUE(renderer.sharedMesh());
    const Mesh& mesh = *renderer.sharedMesh();
    EXPECT_GT(mesh.triangleCount(), 0u);
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
    for (const MeshVertex& vertex : mesh.vertices) {
      // Unit size: nothing reaches past half a unit from the origin on any axis.
      for (int axis = 0; axis < 3; ++axis) ASSERT_LE(std::abs(vertex.position[axis]), 0.5001f);
      ASSERT_NEAR(glm::length(vertex.normal), 1.0f, 1e-4f);
    }
    // These five objects author nothing but a mesh, so shadows on and white are the defaults.
    EXPECT_TRUE(renderer.castShadows());
    EXPECT_EQ(renderer.color(), Colors::white);
  }
  const MeshRenderer& second = *(*read)[5]->GetComponent<MeshRenderer>();
  // Compares pointers, not vertices: two renderers naming "box" hold the same Mesh. Colour and
  // shadow casting must therefore belong to the renderer, or changing one box would change the
  // other.
  EXPECT_EQ(second.sharedMesh(), (*read)[0]->GetComponent<MeshRenderer>()->sharedMesh());
  EXPECT_FALSE(second.castShadows());
  // The red channel is the authored byte over 255: 0xD6 is 214, so about 0.839, with no gamma
  // conversion.
  EXPECT_NEAR(second.color().r, 0xD6 / 255.0f, 1e-6f);
}

TEST_F(MeshRendererContentTest, ModelsAreReadWholeOrByNodeWithTheirOwnColours) {
  std::filesystem::create_directories(content.path() / "models");
  std::ofstream(content.path() / "models/t.gltf") << kTriangleModel;
  const auto read = ReadScene(Renderer("whole", R"({ "mesh": "models/t.gltf" })") + "," +
                              Renderer("part", R"({ "mesh": "models/t.gltf#Part" })"));
  ASSERT_TRUE(read) << ::testing::PrintToString(log.lines());
  const Mesh& whole = *(*read)[0]->GetComponent<MeshRenderer>()->sharedMesh();
  const Mesh& part = *(*read)[1]->GetComponent<MeshRenderer>()->sharedMesh();
  ASSERT_EQ(whole.triangleCount(), 1u);
  // Vertex 1 lies at (1, 0, 0) in the mesh, and the node "Part" moves it by 2 along x. Reading the
  // whole file applies that move and gives 3; reading "#Part" leaves it out and gives 1.
  EXPECT_EQ(whole.vertices[1].position, Vector3(3, 0, 0)) << "placed by the node's transform";
  EXPECT_EQ(part.vertices[1].position, Vector3(1, 0, 0)) << "a part is in its own space";
  EXPECT_EQ(whole.vertices[0].color, (Color{1, 0, 0, 1}));
  EXPECT_EQ(whole.vertices[0].tint, 0.0f) << "only a material named \"tint\" takes the colour";
  EXPECT_EQ(whole.vertices[0].normal, Vector3(0, 0, -1));
}

// One bad value for the mesh field. `authored` is raw JSON, so a string case carries its own
// quotes, while "3" puts a number in the scene.
struct BadMesh {
  const char* name;
  const char* authored;
  std::string error;  // after the field's location
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in BadMesh's namespace;
// without it a failing case is printed as raw bytes.
void PrintTo(const BadMesh& bad, std::ostream* out) {
  *out << bad.name;
}

// The content fixture already derives from ::testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class MeshRendererErrorTest : public MeshRendererContentTest,
                              public ::testing::WithParamInterface<BadMesh> {};

TEST_P(MeshRendererErrorTest, OneErrorLineAndNoScene) {
  std::filesystem::create_directories(content.path() / "models");
  std::ofstream(content.path() / "models/t.gltf") << kTriangleModel;
  // The text is 11 characters long and stops where a value should begin, which is why the
  // BrokenModel case expects the parse error at column 12.
  std::ofstream(content.path() / "models/broken.gltf") << "{ \"asset\": ";
  EXPECT_FALSE(ReadScene(Renderer("a", std::string(R"({ "mesh": )") + GetParam().authored + " }")));
  // Comparing the whole list also fails the test when a second line is logged for the same
  // mistake.
  EXPECT_EQ(log.lines(), std::vector<std::string>{"CONTENT ERROR -> scenes/s.json "
                                                  "/objects/0/components/0/fields/mesh: expected " +
                                                  GetParam().error});
}

// The lambda makes each case's name the end of its test name, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Meshes, MeshRendererErrorTest,
    ::testing::Values(
        BadMesh{"UnknownShape", R"("cube")",
                "\"box\", \"sphere\", \"cylinder\", \"capsule\", \"plane\" or "
                "\"models/<name>.gltf\""},
        BadMesh{"MissingModel", R"("models/car.gltf")",
                "the path of a file in the content folder (models/car.gltf does not exist)"},
        BadMesh{"NotAString", "3", "the name of a shape or a model path, as a string"},
        BadMesh{"UnknownNode", R"("models/t.gltf#Wheel")",
                "a glTF 2.0 model with triangles (models/t.gltf#Wheel: expected a node named "
                "Wheel)"},
        BadMesh{
            "BrokenModel", R"("models/broken.gltf")",
            "a glTF 2.0 model with triangles (models/broken.gltf: [json.exception.parse_error.101] "
            "parse error at line 1, column 12: syntax error while parsing value - unexpected "
            "end of input; expected '[', '{', or a literal)"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The game's own models: each one reads, and the humanoid has every body part the animator and
// the rag doll move, as a node of its own.
TEST(ContentModelsTest, EveryModelReadsAndTheBodyHasItsParts) {
  testing::TestEngine game;
  testing::LogCapture log;
  // Stands in for the context a scene reader would pass to Find. Fail must not return, so it
  // throws, and a model that cannot be read ends the test with the reason as the exception's text.
  // The lookups for objects, assets and templates fail the same way.
  struct FakeContext final : ReadContext {
    [[noreturn]] void Fail(std::string_view expected) override {
      throw std::runtime_error(std::string(expected));
    }
    void Enter(std::string_view) override {}
    void Enter(std::size_t) override {}
    void Leave() override {}
    GameObject& FindObject(std::string_view) override { Fail("no objects"); }
    std::shared_ptr<void> LoadAsset(std::string_view, const TypeInfo&) override { Fail("none"); }
    TemplateRef LoadTemplate(std::string_view) override { Fail("none"); }
  } context;
  MeshLibrary& library = Engine::Current().Service<MeshLibrary>();
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KORVANDEL_CONTENT_DIR "/models")) {
    if (entry.path().extension() != ".gltf") continue;  // a model's .bin holds its vertex data
    SCOPED_TRACE(entry.path().filename().string());
    ++models;
    const auto mesh = library.Find("models/" + entry.path().filename().string(), context);
    EXPECT_GT(mesh->triangleCount(), 0u);
  }
  // Guards the loop above, which would pass without checking a thing if the folder held no models.
  EXPECT_GE(models, 7);
  // Body parts and car parts are made at unit size, for templates that scale them as they
  // would scale a built-in box or cylinder.
  std::vector<std::string> unitParts = {"models/car_hull.gltf", "models/car_cab.gltf",
                                        "models/wheel.gltf", "models/barrel.gltf"};
  for (const char* part : {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"})
    unitParts.push_back(std::string("models/humanoid.gltf#") + part);
  for (const std::string& part : unitParts) {
    SCOPED_TRACE(part);
    const auto mesh = library.Find(part, context);
    EXPECT_GT(mesh->triangleCount(), 0u);
    // Starting far outside any model lets the first vertex replace both corners. A mesh without
    // vertices would keep them, giving a size of -2e9 that fails the check below.
    Vector3 low(1e9f), high(-1e9f);
    for (const MeshVertex& vertex : mesh->vertices) {
      low = glm::min(low, vertex.position);
      high = glm::max(high, vertex.position);
    }
    for (int axis = 0; axis < 3; ++axis) {
      // Size and reach are checked apart: a part spanning -0.5 to 0.5 has size 1 and reach 0.5 and
      // passes, while one spanning 0 to 1 has the right size but reaches 1.0, too far off centre
      // for a template to scale in place of a box.
      EXPECT_GE(high[axis] - low[axis], 0.9f) << "axis " << axis;
      EXPECT_LE(std::max(high[axis], -low[axis]), 0.8f) << "axis " << axis;
    }
  }
  // A car fits the road's car size: 4.4 long, 2 wide, 1.4 high, standing on the road.
  for (const char* car : {"models/car.gltf", "models/pickup.gltf"}) {
    SCOPED_TRACE(car);
    Vector3 low(1e9f), high(-1e9f);
    for (const MeshVertex& vertex : library.Find(car, context)->vertices) {
      low = glm::min(low, vertex.position);
      high = glm::max(high, vertex.position);
    }
    // Length runs along x, height along y and width along z. The top is measured from the origin,
    // not from the lowest vertex, so the check on low.y is what puts the car on the road.
    EXPECT_NEAR(high.x - low.x, 4.4f, 0.1f);
    EXPECT_NEAR(high.z - low.z, 2.0f, 0.1f);
    EXPECT_NEAR(high.y, 1.4f, 0.1f);
    EXPECT_NEAR(low.y, 0.0f, 0.05f);
  }
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

}  // namespace
}  // namespace engine
