/*
 * Starts an engine on a temporary content folder and checks which physics settings take effect and
 * which errors are logged. A test writes physics.json first, or leaves it out, then calls the
 * helper, which starts the engine, copies the settings into the fixture's fields and returns the
 * errors. The last test starts the engine without naming a folder and checks the values that the
 * game relies on.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/physics/Physics.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

class PhysicsSettingsTest : public ::testing::Test {
 protected:
  // The stream is a temporary, so the file is closed at the end of the statement, before an engine
  // opens it. Opening it also empties it, so each call replaces the previous text.
  void Write(const std::string& text) { std::ofstream(content_.path() / "physics.json") << text; }
  // Starts an engine on the content folder and makes the physics world read its settings.
  std::vector<std::string> StartAndCollectErrors() {
    // Created before the engine so that errors logged during startup are caught.
    LogCapture log;
    TestEngine engine({.contentRoot = content_.path()});
    // Copied into fields because this engine is gone when the function returns.
    gravity_ = Physics::gravity();
    ignores34_ = Physics::GetIgnoreLayerCollision(3, 4);
    hitsTriggers_ = Physics::queriesHitTriggers();
    return log.errors();
  }

  TempDir content_;
  // Starts at zero, which matches neither the default nor the authored gravity, so a value that
  // was never read would fail the checks.
  Vector3 gravity_{0.0f};
  bool ignores34_ = false;
  bool hitsTriggers_ = true;
};

TEST_F(PhysicsSettingsTest, TheAuthoredGravityAndIgnoredPairsApply) {
  // The file may open with a comment, and the pair written as [4, 3] is read back as (3, 4).
  Write(
      "// comment\n{ \"gravity\": [0, -20, 1], \"ignoredLayerPairs\": [[4, 3]], "
      "\"queriesHitTriggers\": false }");
  EXPECT_TRUE(StartAndCollectErrors().empty());
  EXPECT_EQ(gravity_, Vector3(0, -20, 1));
  EXPECT_TRUE(ignores34_);
  EXPECT_FALSE(hitsTriggers_);
}

TEST_F(PhysicsSettingsTest, NoFileMeansTheDefaultsWithoutComplaint) {
  EXPECT_TRUE(StartAndCollectErrors().empty());
  EXPECT_EQ(gravity_, Vector3(0, -9.81f, 0));
  EXPECT_FALSE(ignores34_);
}

TEST_F(PhysicsSettingsTest, ABadFileGivesOneContentErrorLineAndTheDefaults) {
  struct Case {
    std::string text;
    std::string error;
  };
  // One fault rejects the whole file: in the third case [3, 4] is valid, yet layers 3 and 4 must
  // not be ignored because the pair after it is wrong. Pairs are numbered from 0, so the path ends
  // in 1. A misspelt key is an error too, not skipped.
  const Case cases[] = {
      {"{ \"gravity\": [0, -20] }",
       "CONTENT ERROR -> physics.json /gravity: expected an array of three numbers"},
      {"{ \"gravity\": [0, \"down\", 0] }",
       "CONTENT ERROR -> physics.json /gravity: expected an array of three numbers"},
      {"{ \"ignoredLayerPairs\": [[3, 4], [3, 32]] }",
       "CONTENT ERROR -> physics.json /ignoredLayerPairs/1: expected a pair of layer numbers 0-31"},
      {"{ \"ignoredLayerPairs\": 7 }",
       "CONTENT ERROR -> physics.json /ignoredLayerPairs: expected an array of [layer, layer] "
       "pairs"},
      {"{ \"gravty\": [0, -9, 0] }",
       "CONTENT ERROR -> physics.json /gravty: expected only \"gravity\", "
       "\"ignoredLayerPairs\" and \"queriesHitTriggers\""},
      {"{ \"queriesHitTriggers\": 0 }",
       "CONTENT ERROR -> physics.json /queriesHitTriggers: expected true or false"},
      {"[]",
       "CONTENT ERROR -> physics.json: expected an object with \"gravity\" and "
       "\"ignoredLayerPairs\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(c.text);
    EXPECT_EQ(StartAndCollectErrors(), std::vector<std::string>{c.error});
    EXPECT_EQ(gravity_, Vector3(0, -9.81f, 0));
    EXPECT_FALSE(ignores34_);
    EXPECT_TRUE(hitsTriggers_);
  }
  // The array is never closed, so this fails as JSON before any setting is looked at, and the
  // message gives a position in the text instead of a key.
  Write("{ \"gravity\": [0, -9.81, 0 }");
  const std::vector<std::string> errors = StartAndCollectErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_TRUE(errors[0].starts_with("CONTENT ERROR -> physics.json 1:")) << errors[0];
}

TEST(ShippedPhysicsSettingsTest, TheGamesFileReadsCleanAndKeepsBulletsOffTheRoad) {
  LogCapture log;
  TestEngine engine;
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(10, 11));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(9, 10));  // bullets must reach the player
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::testing
