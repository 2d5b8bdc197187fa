/*
 * Reads content that has to be refused and checks that a refusal is complete: one exact error
 * line, no objects, no live components and no callbacks run. The parameterized test takes its
 * files from the test data folder, one per entry of `kBadFiles`. The last test writes its own
 * files into a temporary folder, since it has to change them between two reads by the same
 * library. Together they show that a failed read leaves nothing behind, neither in the scene nor
 * in the library.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace engine::content_test {
namespace {

// Pairs a file with the whole line it must log. The line is compared in full, so a change to the
// wording of an error has to be made here as well.
struct BadFile {
  const char* file;  // under tests/data/content/bad
  std::string error;
};

// googletest calls this when it prints a parameter; without it a failure would show the raw bytes
// of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) {
  *out << bad.file;
}

// Shared by the entries where a whole number is wanted: a component's field, a field inside an
// asset and the argument of an event. The same wording is expected wherever the value stands.
constexpr const char* kIntRange = "expected a whole number from -2147483648 to 2147483647";

// The path in a line is that of the file at fault, which need not be the one that was read: for
// `BadAssetInside` the test reads bad/BadAssetInside.json, yet the line names levels/broken.json.
// After the path comes either a line and column, when the text is not valid JSON, or a JSON
// pointer to the value. In /objects/1/components/0 the indices count from zero, so this is the
// first component of the second object.
const BadFile kBadFiles[] = {
    {"Missing", "CONTENT ERROR -> bad/Missing.json: expected a readable file"},
    {"Syntax",
     "CONTENT ERROR -> bad/Syntax.json 4:18: expected valid JSON (syntax error while parsing "
     "object separator - unexpected string literal; expected ':')"},
    {"NumberOverflow",
     "CONTENT ERROR -> bad/NumberOverflow.json 2:12: expected valid JSON (number overflow "
     "parsing '1e999')"},
    {"NotAScene",
     "CONTENT ERROR -> bad/NotAScene.json: expected an object with an \"objects\" array"},
    {"UnknownObjectKey",
     "CONTENT ERROR -> bad/UnknownObjectKey.json /objects/0/postion: expected an object key: id, "
     "name, tag, layer, active, parent, position, rotation, scale or components"},
    {"UnknownComponent",
     "CONTENT ERROR -> bad/UnknownComponent.json /objects/1/components/1/type: expected the name "
     "of a component type that content can add"},
    {"AbstractComponent",
     "CONTENT ERROR -> bad/AbstractComponent.json /objects/0/components/0/type: expected the "
     "name of a component type that content can add"},
    {"UnknownField",
     "CONTENT ERROR -> bad/UnknownField.json /objects/1/components/0/fields/cuont: expected a "
     "field of ContentHolder"},
    {"WrongValue",
     std::string("CONTENT ERROR -> bad/WrongValue.json /objects/1/components/0/fields/count: ") +
         kIntRange},
    {"WrongValueDeep",
     "CONTENT ERROR -> bad/WrongValueDeep.json /objects/0/components/1/fields/stages/1/levels/1: "
     "expected { \"asset\": \"<path of a ContentTuning file>\" } or null"},
    {"MissingId",
     "CONTENT ERROR -> bad/MissingId.json /objects/1: expected an object with an "
     "\"id\""},
    {"DuplicateId",
     "CONTENT ERROR -> bad/DuplicateId.json /objects/2/id: expected an id that no other object "
     "of this file has"},
    {"DanglingRef",
     "CONTENT ERROR -> bad/DanglingRef.json /objects/0/components/0/fields/other/ref: expected "
     "the id of an object in this file"},
    {"DanglingParent",
     "CONTENT ERROR -> bad/DanglingParent.json /objects/1/parent: expected the id of an object "
     "in this file"},
    {"ParentCycle",
     "CONTENT ERROR -> bad/ParentCycle.json /objects/1/parent: expected a parent that is neither "
     "the object itself nor one of its children"},
    {"LayerOutOfRange",
     "CONTENT ERROR -> bad/LayerOutOfRange.json /objects/0/layer: expected a layer from 0 to 31"},
    {"MissingTemplate",
     "CONTENT ERROR -> bad/MissingTemplate.json /objects/0/components/0/fields/spawn/template: "
     "expected the path of a file in the content folder (templates/Nowhere.json does not "
     "exist)"},
    {"MissingAsset",
     "CONTENT ERROR -> bad/MissingAsset.json /objects/0/components/0/fields/tuning/asset: "
     "expected the path of a file in the content folder (levels/nowhere.json does not exist)"},
    {"WrongAssetType",
     "CONTENT ERROR -> bad/WrongAssetType.json /objects/0/components/0/fields/tuning/asset: "
     "expected the path of a ContentTuning asset (levels/stage.json holds a ContentStage)"},
    {"BadAssetInside",
     std::string("CONTENT ERROR -> levels/broken.json /fields/level: ") + kIntRange},
    {"BadTemplateInside",
     "CONTENT ERROR -> templates/Broken.json /objects/0/components/0/fields/nope: expected a "
     "field of ContentHolder"},
    {"EmptyTemplate",
     "CONTENT ERROR -> templates/Empty.json /objects: expected at least one object"},
    {"BadEventArgument", std::string("CONTENT ERROR -> bad/BadEventArgument.json "
                                     "/objects/0/components/1/fields/onFire/1/arg: ") +
                             kIntRange},
    {"NestedSelf",
     "CONTENT ERROR -> templates/SelfNesting.json /objects/1/template: expected a template that "
     "does not contain itself"},
    {"NestedOverrideUnknownType",
     "CONTENT ERROR -> bad/NestedOverrideUnknownType.json /objects/0/fields/ContentReceiver: "
     "expected the type of a component on the template's root object"},
    {"NestedWithComponents",
     "CONTENT ERROR -> bad/NestedWithComponents.json /objects/0/components: expected an object "
     "key of a template instance: id, name, tag, layer, active, parent, position, rotation, "
     "scale, template or fields"},
    {"UnknownEventMethod",
     "CONTENT ERROR -> bad/UnknownEventMethod.json /objects/0/components/0/fields/onFire/0/call: "
     "expected a method that a component of the target object has"},
};

class BadContentTest : public ::testing::TestWithParam<BadFile> {
 protected:
  // The root is the content folder and not its bad subfolder, so the files under test can refer to
  // templates/ and levels/ beside it. The macro has to be a string literal, as it is joined to the
  // text that follows it.
  ContentLibrary library{KORVANDEL_TEST_DATA_DIR "/content"};
  testing::LogCapture log;
};

TEST_P(BadContentTest, OneErrorLineAndNothingLoaded) {
  // The list is static and outlives a test, so calls recorded by an earlier one must be cleared
  // before the read.
  Receiver::calls.clear();
  const auto objects = library.ReadObjects("bad/" + std::string(GetParam().file) + ".json");
  EXPECT_FALSE(objects.has_value());
  // Comparing the complete list also fails on a second line, such as a follow-on error caused by
  // the first.
  EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().error});
  // This count is not reset above, so a component that stays alive would also fail the later tests
  // run in the same process.
  EXPECT_EQ(Counted::alive, 0) << "every component built for the file is gone";
  EXPECT_TRUE(Receiver::calls.empty()) << "no callback ran";
}

// The file name doubles as the test name, which googletest limits to letters, digits and
// underscores. A new bad file must be named accordingly, and uniquely.
INSTANTIATE_TEST_SUITE_P(Files, BadContentTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.file); });

// Creates the parent folders first, because an output stream does not create them and would fail
// without a word. An existing file is replaced.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The order of the objects matters: the first one refers to the asset, and the second one holds
// the bad count. The asset can therefore be loaded before the file fails, which is the case where
// it could wrongly stay in the library.
TEST(ContentLibraryTest, AFailedFileKeepsNoneOfTheAssetsItLoaded) {
  testing::TempDir content;
  // `secondCount` is pasted into the JSON as it stands, so the caller decides its type: "2" gives
  // a number, while quotes inside the argument give a JSON string that the field refuses.
  const auto scene = [&](const char* secondCount) {
    Write(content.path() / "scenes/s.json", std::string(R"({ "objects": [
            { "id": "a", "components": [{ "type": "ContentHolder",
                                          "fields": { "tuning": { "asset": "levels/t.json" } } }] },
            { "id": "b", "components": [{ "type": "ContentHolder", "fields": { "count": )") +
                                                secondCount + "} }] } ] }");
  };
  const auto asset = [&](int level) {
    Write(content.path() / "levels/t.json",
          R"({ "type": "ContentTuning", "fields": { "level": )" + std::to_string(level) + "} }");
  };
  ContentLibrary library(content.path());
  testing::LogCapture log;
  scene("\"many\"");
  asset(1);
  EXPECT_FALSE(library.ReadObjects("scenes/s.json"));
  EXPECT_EQ(log.errors().size(), 1u);

  // Both files are rewritten without telling the library. An asset kept from the failed read would
  // still show level 1 below.
  scene("2");
  asset(2);
  const auto objects = library.ReadObjects("scenes/s.json");
  ASSERT_TRUE(objects);
  EXPECT_EQ(objects->front()->GetComponent<Holder>()->tuning->level, 2)
      << "the asset was read again, not kept from the failed file";
}

}  // namespace
}  // namespace engine::content_test
