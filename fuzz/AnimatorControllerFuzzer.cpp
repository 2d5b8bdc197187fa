// An animation controller, reached as the main scene reaches content/anim: an asset named by
// an Animator's controller field, read into its states, clips and transitions and checked.
#include "engine/content/ContentLibrary.h"
#include "fuzz/support/ContentSandbox.h"

namespace {

constexpr const char* kController = "fuzz-anim.json";
constexpr const char* kScene = "fuzz-anim-scene.json";
constexpr const char* kSceneText = R"({ "objects": [ { "id": "body", "components": [
  { "type": "Animator", "fields": { "controller": { "asset": "fuzz-anim.json" } } } ] } ] })";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ContentSandbox sandbox({kController});
  static const bool written = (sandbox.Write(kScene, kSceneText), true);
  (void)written;
  sandbox.Write(kController, fuzz::Bytes(data, size));
  engine::ContentLibrary library(sandbox.root());
  sandbox.ReadObjectsAndCheck(library, kScene);
  return 0;
}
