// A scene file, read as the scene manager reads it: every object, its components through the
// reflection registry of the game's own components, the templates and assets it names.
#include "engine/content/ContentLibrary.h"
#include "fuzz/support/ContentSandbox.h"

namespace {

constexpr const char* kScene = "fuzz-scene.json";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ContentSandbox sandbox({kScene});
  sandbox.Write(kScene, fuzz::Bytes(data, size));
  engine::ContentLibrary library(sandbox.root());
  sandbox.ReadObjectsAndCheck(library, kScene);
  return 0;
}
