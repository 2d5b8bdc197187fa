// A model file, read as the mesh library reads content/models: the glTF text and the buffers it
// names, whole or one node's part.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/render/ModelFile.h"
#include "fuzz/support/Files.h"

namespace {

constexpr const char* kModel = "models/fuzz.gltf";

[[noreturn]] void Stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// A content folder with a buffer beside the model, one in a folder below, and one outside.
std::filesystem::path MakeContent() {
  const std::filesystem::path scratch = fuzz::MakeScratchFolder("model");
  const std::filesystem::path content = scratch / "content";
  std::filesystem::create_directories(content / "models/parts");
  const float floats[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, -1, 0, 0, -1};
  const std::uint16_t indices[4] = {0, 1, 2, 0};
  std::string triangle(reinterpret_cast<const char*>(floats), sizeof floats);
  triangle.append(reinterpret_cast<const char*>(indices), sizeof indices);
  fuzz::WriteFile(content / "models/triangle.bin", triangle);
  fuzz::WriteFile(content / "models/parts/triangle.bin", triangle);
  fuzz::WriteFile(scratch / "outside.bin", triangle);
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path content = MakeContent();
  fuzz::WriteFile(content / kModel, fuzz::Bytes(data, size));
  // Each input is read one way, picked by its size: whole, or the part its seeds name.
  const std::string node = size % 2 == 0 ? "" : "Part";
  std::string error;
  const auto mesh = engine::ReadModelFile(content, kModel, node, error);
  if (!mesh) {
    if (error.empty()) Stop("a model was refused without a reason");
    const std::string line = engine::ContentError("scenes/s.json", "/mesh", error).what();
    if (line.find('\n') != std::string::npos) Stop("the error line is two lines: " + line);
    return 0;
  }
  if (mesh->indices.empty() || mesh->indices.size() % 3 != 0) Stop("not whole triangles");
  for (std::uint32_t index : mesh->indices)
    if (index >= mesh->vertices.size()) Stop("an index past the vertices");
  if (mesh->vertices.size() > (1u << 20)) Stop("more vertices than a model may have");
  return 0;
}
