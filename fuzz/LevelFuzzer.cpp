// A level settings file, reached as the main scene reaches its levels: an asset in a stage of
// the level manager, read into a LevelConfiguration and checked.
#include "engine/content/ContentLibrary.h"
#include "fuzz/support/ContentSandbox.h"

namespace {

constexpr const char* kLevel = "fuzz-level.json";
constexpr const char* kScene = "fuzz-level-scene.json";
constexpr const char* kSceneText = R"({ "objects": [ { "id": "levels", "components": [
  { "type": "LevelManager", "fields": { "stages": [
    { "levelConfigs": [ { "asset": "fuzz-level.json" } ] }
  ] } } ] } ] })";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ContentSandbox sandbox({kLevel});
  static const bool written = (sandbox.Write(kScene, kSceneText), true);
  (void)written;
  sandbox.Write(kLevel, fuzz::Bytes(data, size));
  engine::ContentLibrary library(sandbox.root());
  sandbox.ReadObjectsAndCheck(library, kScene);
  return 0;
}
