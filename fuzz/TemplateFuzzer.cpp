// A template file, reached the ways the game reaches one: nested in a scene where it is copied
// in place, and in the template fields that demand a component on its root (enemy cars, road
// pieces, bullets, dynamite, the HUD's cells and icons).
#include <array>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "fuzz/support/ContentSandbox.h"

namespace {

constexpr const char* kTemplate = "fuzz-template.json";

// One scene per way in.
constexpr std::array<const char*, 7> kUsers = {
    "fuzz-nested.json",   "fuzz-enemy-car.json",  "fuzz-chunk.json",      "fuzz-bullet.json",
    "fuzz-dynamite.json", "fuzz-level-cell.json", "fuzz-enemy-icon.json",
};

std::string SceneWith(const std::string& component) {
  return R"({ "objects": [ { "id": "user", "components": [ )" + component + " ] } ] }";
}

void WriteUsers(const fuzz::ContentSandbox& sandbox) {
  const std::string ref = R"({ "template": "fuzz-template.json" })";
  sandbox.Write(kUsers[0], R"({ "objects": [ { "id": "copy", "template": "fuzz-template.json",
                                "position": [1, 2, 3] } ] })");
  sandbox.Write(kUsers[1], SceneWith(R"({ "type": "EnemyController", "fields": {
                                          "_enemyCarList": [ )" +
                                     ref + " ] } }"));
  sandbox.Write(kUsers[2], SceneWith(R"({ "type": "ChunkController", "fields": {
                                          "_chunkTemplatesList": [ )" +
                                     ref + " ] } }"));
  sandbox.Write(kUsers[3],
                SceneWith(R"({ "type": "Enemy", "fields": { "_bullet": )" + ref + " } }"));
  sandbox.Write(kUsers[4], SceneWith(R"({ "type": "DynamiteBox", "fields": {
                                          "_dynamiteTemplate": )" +
                                     ref + " } }"));
  sandbox.Write(kUsers[5], SceneWith(R"({ "type": "UIController", "fields": {
                                          "_levelPartTemplate": )" +
                                     ref + " } }"));
  sandbox.Write(kUsers[6], SceneWith(R"({ "type": "UIController", "fields": {
                                          "_enemyPart": )" +
                                     ref + " } }"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::ContentSandbox sandbox({kTemplate});
  static const bool written = (WriteUsers(sandbox), true);
  (void)written;
  sandbox.Write(kTemplate, fuzz::Bytes(data, size));
  // Every input is copied in place, and checked by one of the template fields, picked by its
  // size so that each input always meets the same one.
  engine::ContentLibrary library(sandbox.root());
  for (const char* user : {kUsers[0], kUsers[1 + size % (kUsers.size() - 1)]})
    sandbox.ReadObjectsAndCheck(library, user);
  return 0;
}
