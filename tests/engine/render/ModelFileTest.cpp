/*
 * Feeds the glTF reader one small model with a single thing changed per case, and expects either a
 * mesh or exactly one content error. Each case edits a fresh copy of the model's JSON; the test
 * writes it with its buffer into a temporary content folder and reads a scene that names it. The
 * cases cover byte ranges, the node tree, buffer paths, number ranges and model size. A separate
 * test covers nesting depth, with text too deep to build by editing the JSON.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// One triangle: positions, then normals, then three 16-bit indices and two bytes of padding,
// `gap` bytes apart from the floats.
std::string TriangleBuffer(std::size_t gap = 0) {
  // 18 floats take 72 bytes and four 16-bit values take 8, which makes the 80 bytes TriangleModel
  // declares. The fourth index is the padding: the index view is 6 bytes long and stops before it.
  const float floats[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, -1, 0, 0, -1};
  const std::uint16_t indices[4] = {0, 1, 2, 0};
  std::string bytes(reinterpret_cast<const char*>(floats), sizeof floats);
  bytes += std::string(gap, '\0');
  bytes.append(reinterpret_cast<const char*>(indices), sizeof indices);
  return bytes;
}

// The triangle of TriangleBuffer in node "Part" under a root "Body", its buffer beside it.
json TriangleModel() {
  return json::parse(R"({
    "asset": { "version": "2.0" },
    "scene": 0,
    "scenes": [{ "nodes": [0] }],
    "nodes": [{ "name": "Body", "children": [1] },
              { "name": "Part", "translation": [2, 0, 0], "mesh": 0 }],
    "meshes": [{ "primitives": [{ "attributes": { "POSITION": 0, "NORMAL": 1 }, "indices": 2,
                                  "material": 0 }] }],
    "materials": [{ "name": "paint", "pbrMetallicRoughness": { "baseColorFactor": [1, 0, 0, 1] } }],
    "buffers": [{ "byteLength": 80, "uri": "t.bin" }],
    "bufferViews": [{ "buffer": 0, "byteOffset": 0, "byteLength": 72 },
                    { "buffer": 0, "byteOffset": 72, "byteLength": 6 }],
    "accessors": [
      { "bufferView": 0, "byteOffset": 0, "componentType": 5126, "count": 3, "type": "VEC3" },
      { "bufferView": 0, "byteOffset": 36, "componentType": 5126, "count": 3, "type": "VEC3" },
      { "bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR" }]
  })");
}

// Cases fill this by position, so one that needs a later field must spell out those before it:
// CycleUnderANamedNode repeats the default triangle count and buffer just to reach `mesh`.
struct ModelCase {
  const char* name;
  std::function<void(json&)> edit;
  // The reason after the model's name in the error line; empty for a model that reads.
  std::string error;
  std::size_t triangles = 1;  // when it reads
  // Written to models/t.bin whatever uri the edited model names.
  std::string bin = TriangleBuffer();
  std::string mesh = "models/t.gltf";
};

void PrintTo(const ModelCase& c, std::ostream* out) {
  *out << c.name;
}

// Content in <temp>/content, so that <temp> itself is outside it.
class ModelFileTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  testing::TempDir temp;
  // Built from temp, so it must stay declared after it.
  fs::path content = temp.path() / "content";
  // Optional so that SetUp can make the folders first and start the engine on a content root that
  // already exists.
  std::optional<testing::TestEngine> game;

  void SetUp() override {
    fs::create_directories(content / "models");
    fs::create_directories(content / "scenes");
    fs::create_directories(content / "models/folder");
    // A complete, usable buffer one level above the content folder: if the reader followed
    // "../../outside.bin" the model would read, so the refusal is about where the file is and not
    // about a missing or bad file.
    std::ofstream(temp.path() / "outside.bin", std::ios::binary) << TriangleBuffer();
    game.emplace(testing::TestEngineOptions{.contentRoot = content});
  }

  std::optional<ContentLibrary::Objects> ReadScene(const std::string& mesh) {
    std::ofstream(content / "scenes/s.json") << R"({ "objects": [ { "id": "a", "components": [
      { "type": "MeshRenderer", "fields": { "mesh": ")"
                                             << mesh << R"(" } } ] } ] })";
    return Engine::Current().Service<ContentLibrary>().ReadObjects("scenes/s.json");
  }
};

// Added in 64 bits, this wraps to something small. Accessor 0 needs 36 bytes, and 2^64 - 8 + 36
// comes out as 28, which seems to fit its 72-byte view; view 0 comes out as 64, which seems to fit
// the 80-byte buffer. A range check that simply adds would accept both.
const std::uint64_t kNearTheTop = 18446744073709551608ull;  // 2^64 - 8

TEST_P(ModelFileTest, ReadsWithinItsBuffersOrIsOneContentError) {
  const ModelCase& c = GetParam();
  json model = TriangleModel();
  c.edit(model);
  // The temporary path is not known when the cases are listed, so they write @TEMP@ and it is
  // filled in here, in the model's text and in the expected error alike. The search starts over
  // after each replacement, so it ends only because the path does not itself contain the marker.
  const auto withTemp = [&](std::string text) {
    for (std::size_t at; (at = text.find("@TEMP@")) != std::string::npos;)
      text.replace(at, 6, temp.path().string());
    return text;
  };
  std::ofstream(content / "models/t.gltf") << withTemp(model.dump());
  std::ofstream(content / "models/t.bin", std::ios::binary) << c.bin;
  // Made after the engine has started, just before the read, so the lines compared below come from
  // reading the scene.
  testing::LogCapture log;
  const auto objects = ReadScene(c.mesh);
  if (!c.error.empty()) {
    EXPECT_FALSE(objects);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{
                  "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/mesh: expected a "
                  "glTF 2.0 model with triangles (" +
                  c.mesh + ": " + withTemp(c.error) + ")"});
  } else {
    ASSERT_TRUE(objects) << ::testing::PrintToString(log.lines());
    const Mesh& mesh = *(*objects)[0]->GetComponent<MeshRenderer>()->sharedMesh();
    EXPECT_EQ(mesh.triangleCount(), c.triangles);
    for (std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
  }
  // Checked for good and bad models alike: the file could exist only if the `$(touch ...)` uri had
  // been run.
  EXPECT_FALSE(fs::exists(temp.path() / "expanded")) << "a uri ran as a shell word";
}

// The wrapped count is 2^62 + 1: times 12 bytes it is 3 * 2^64 + 12, which wraps to 12. The plain
// overruns are small: four normals from byte 36 end at 84 in a 72-byte view, and 9 index bytes
// from 72 end at 81 in an 80-byte buffer.
INSTANTIATE_TEST_SUITE_P(
    Models, ModelFileTest,
    ::testing::Values(
        // Offsets and counts whose sums and products wrap round past 2^64 to small numbers.
        ModelCase{"AccessorOffsetWrapsTheSum",
                  [](json& m) { m["accessors"][0]["byteOffset"] = kNearTheTop; },
                  "expected accessor 0's elements inside buffer view 0"},
        ModelCase{"ViewOffsetWrapsTheSum",
                  [](json& m) { m["bufferViews"][0]["byteOffset"] = kNearTheTop; },
                  "expected buffer view 0 inside its buffer"},
        ModelCase{"CountWrapsTheProduct",
                  [](json& m) { m["accessors"][0]["count"] = (1ull << 62) + 1; },
                  "expected accessor 0's elements inside buffer view 0"},
        ModelCase{"CountPastTheView", [](json& m) { m["accessors"][1]["count"] = 4; },
                  "expected accessor 1's elements inside buffer view 0"},
        ModelCase{"ViewPastTheBuffer", [](json& m) { m["bufferViews"][1]["byteLength"] = 9; },
                  "expected buffer view 1 inside its buffer"},
        ModelCase{"StrideShorterThanAnElement",
                  [](json& m) { m["bufferViews"][0]["byteStride"] = 8; },
                  "expected buffer view 0's stride to hold a whole element of accessor 0"},
        // 16-bit indices at an odd byte offset are copied out, not loaded in place.
        ModelCase{"IndicesAtAnOddOffset",
                  [](json& m) {
                    // One byte of gap moves the indices from 72 to 73 and grows the buffer from 80
                    // to 81; both numbers must match TriangleBuffer(1).
                    m["buffers"][0]["byteLength"] = 81;
                    m["bufferViews"][1]["byteOffset"] = 73;
                  },
                  "", 1, TriangleBuffer(1)},
        // A node reached twice would be read twice, and everything under it twice as often.
        ModelCase{"ChildListedTwice",
                  [](json& m) {
                    m["nodes"][0]["children"] = {1, 1};
                  },
                  "expected node 1 to be the child of one node at most"},
        ModelCase{"ChildOfTwoNodes",
                  [](json& m) {
                    // The new node 2 is not in the scene's list of roots, yet its claim on node 1
                    // still counts: parents are checked over the nodes of the file, not only those
                    // the scene reaches.
                    m["nodes"].push_back({{"name", "Other"}, {"children", {1}}});
                  },
                  "expected node 1 to be the child of one node at most"},
        ModelCase{"RootThatIsAChild", [](json& m) { m["nodes"][1]["children"] = {0}; },
                  "expected node 0, a root of the scene, to be no node's child"},
        ModelCase{"RootListedTwice",
                  [](json& m) {
                    // Node 0 is no node's child here, so only counting visits finds the repeat.
                    // CycleUnderANamedNode needs that count too: it makes the same edit as
                    // RootThatIsAChild, but reading starts at "Body" and not at the scene's roots,
                    // so the walk has to notice when it comes back to node 0.
                    m["scenes"][0]["nodes"] = {0, 0};
                  },
                  "expected node 0 to be reached once, in a tree"},
        ModelCase{"CycleUnderANamedNode", [](json& m) { m["nodes"][1]["children"] = {0}; },
                  "expected node 0 to be reached once, in a tree", 1, TriangleBuffer(),
                  "models/t.gltf#Body"},
        // Buffers are files inside the content folder, named as written.
        ModelCase{"BufferInTheContentFolder",
                  [](json& m) { m["buffers"][0]["uri"] = "../models/folder/../t.bin"; }, ""},
        ModelCase{"BufferIsTheModelsFolder", [](json& m) { m["buffers"][0]["uri"] = "."; },
                  "expected each buffer a file inside the content folder (\".\" is none)"},
        ModelCase{"BufferIsAFolder", [](json& m) { m["buffers"][0]["uri"] = "folder"; },
                  "expected each buffer a file inside the content folder (\"folder\" is none)"},
        ModelCase{"BufferOutsideTheContent",
                  [](json& m) { m["buffers"][0]["uri"] = "../../outside.bin"; },
                  "expected each buffer a file inside the content folder (\"../../outside.bin\" "
                  "is none)"},
        ModelCase{"BufferNamedLikeAShellCommand",
                  [](json& m) { m["buffers"][0]["uri"] = "$(touch @TEMP@/expanded)"; },
                  "expected each buffer a file inside the content folder (\"$(touch "
                  "@TEMP@/expanded)\" is none)"},
        // Numbers that a float cannot hold.
        ModelCase{"TranslationBeyondFloat",
                  [](json& m) {
                    // Fine as a double but past the largest float, about 3.4e38, so narrowing it
                    // would not give a finite number. The colour case's 1e39 is just past the same
                    // limit.
                    m["nodes"][1]["translation"] = {1e300, 0, 0};
                  },
                  "expected node 1's transform as finite numbers within float range"},
        ModelCase{"ColourBeyondFloat",
                  [](json& m) {
                    m["materials"][0]["pbrMetallicRoughness"]["baseColorFactor"] = {1e39, 0, 0, 1};
                  },
                  "expected material 0's colour as finite numbers within float range"},
        // 1100 nodes showing one mesh of 999 vertices: more than a model of the game may have.
        ModelCase{
            "MoreVerticesThanAModelMayHave",
            [](json& m) {
              // Positions take 999 * 12 = 11988 bytes from 0 and normals the same from 12000,
              // ending at 23988, so the buffer ranges are valid and the size limit is what fails.
              m["buffers"][0]["byteLength"] = 24000;
              // The outermost braces make the array and the next pair the one object in it, since
              // nlohmann::json turns a list of string-led pairs into an object.
              m["bufferViews"] = {{{"buffer", 0}, {"byteLength", 24000}}};
              m["accessors"] = {
                  {{"bufferView", 0}, {"componentType", 5126}, {"count", 999}, {"type", "VEC3"}},
                  {{"bufferView", 0},
                   {"byteOffset", 12000},
                   {"componentType", 5126},
                   {"count", 999},
                   {"type", "VEC3"}}};
              // Without indices each three vertices form a triangle, 333 per node. Over 1100 nodes
              // that is 366300 triangles, within the limit, but 1098900 vertices, past 1048576.
              m["meshes"][0]["primitives"][0].erase("indices");
              m["nodes"] = json::array();
              m["scenes"][0]["nodes"] = json::array();
              for (int i = 0; i < 1100; ++i) {
                m["nodes"].push_back({{"mesh", 0}});
                m["scenes"][0]["nodes"].push_back(i);
              }
            },
            "expected a model of at most 1048576 vertices and 1048576 triangles", 0,
            std::string(24000, '\0')}),
    [](const auto& info) { return std::string(info.param.name); });

// The reader of the library walks a model's extras recursively: the model's own text is held to
// the depth of every other JSON the game reads.
TEST_F(ModelFileTest, DeepNestingInAModelIsOneContentError) {
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  // substr(1) drops the dumped model's opening brace so that its members carry on the object begun
  // here. Apart from its depth the file is a whole, valid model.
  std::ofstream(content / "models/t.gltf") << "{ \"extras\":\n"
                                           << deep << ",\n"
                                           << TriangleModel().dump().substr(1);
  std::ofstream(content / "models/t.bin", std::ios::binary) << TriangleBuffer();
  testing::LogCapture log;
  EXPECT_FALSE(ReadScene("models/t.gltf"));
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/mesh: "
                             "expected a glTF 2.0 model with triangles (models/t.gltf: 2:256: "
                             "expected arrays and objects nested at most 256 levels deep)"});
}

}  // namespace
}  // namespace engine
