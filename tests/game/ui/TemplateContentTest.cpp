/*
 * Checks that reading a scene reports a template reference whose root lacks the component the
 * referring field needs. The fixture writes three icon templates into a temporary content folder;
 * a helper then writes a scene that names one of them, reads it through a new library and returns
 * the logged errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// An output stream does not create missing folders, so they are made first. The stream is a
// temporary that closes at the end of its statement, so the text is on disk before the library
// reads it.
void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The HUD's enemy icon template, with and without the component the HUD asks it for; the
// second template reaches it through a nested one.
class TemplateContentTest : public ::testing::Test {
 protected:
  TemplateContentTest() {
    Write(content.path() / "templates/bare_icon.json",
          R"({ "objects": [{ "id": "icon", "components": [{ "type": "RectTransform" }] }] })");
    Write(content.path() / "templates/icon.json",
          R"({ "objects": [{ "id": "icon", "components": [{ "type": "UIenemyPart" }] }] })");
    // The outer object lists no components of its own; the one asked for comes only from the
    // template it names.
    Write(content.path() / "templates/wrapped_icon.json",
          R"({ "objects": [{ "id": "outer", "template": "templates/icon.json" }] })");
  }
  std::vector<std::string> ErrorsOfAHudWith(const std::string& iconTemplate) {
    // Each call overwrites the same scene file and reads it with a new library, so one template's
    // result cannot carry over to the next.
    Write(content.path() / "scenes/s.json",
          R"({ "objects": [{ "id": "hud", "components": [{ "type": "UIController",
              "fields": { "_enemyPart": { "template": ")" +
              iconTemplate + R"(" } } }] }] })");
    engine::testing::LogCapture log;
    engine::ContentLibrary library(content.path());
    library.ReadObjects("scenes/s.json");
    return log.errors();
  }

  engine::testing::TempDir content;
  engine::testing::TestEngine game;
};

TEST_F(TemplateContentTest, ATemplateWithoutTheComponentTheCodeAsksForIsAContentError) {
  // The message leads from the scene file by a path of keys and indices to the field that holds
  // the reference.
  EXPECT_EQ(ErrorsOfAHudWith("templates/bare_icon.json"),
            std::vector<std::string>{
                "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/_enemyPart: "
                "expected a template whose root object has a UIenemyPart component"});
  EXPECT_TRUE(ErrorsOfAHudWith("templates/icon.json").empty());
  EXPECT_TRUE(ErrorsOfAHudWith("templates/wrapped_icon.json").empty()) << "found through nesting";
}

}  // namespace
}  // namespace game
