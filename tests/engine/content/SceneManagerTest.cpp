/*
 * Drives scene loads through SceneManager and checks when they take effect and which are turned
 * down. LoadScene only queues a scene from the build list; the file is read when the frame runs,
 * and the current scene gives way only if that read succeeds. Tests therefore ask, run one frame,
 * then look at the active scene, the log or a reference to an object of the scene before.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentTestEngine.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::content_test {
namespace {

// The build list of tests/data/content: First, Second, Broken.
class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    EXPECT_TRUE(SceneManager::LoadSceneImmediately(0));
    firstObject = SceneManager::GetActiveScene().objects().front().get();
  }

  testing::TestEngine game{TestContent()};
  testing::LogCapture log;
  // A Ref tests false once its object is destroyed, so this tells whether First's objects survived
  // a frame.
  Ref<GameObject> firstObject;
};

TEST_F(SceneManagerTest, BuildListCountsItsScenes) {
  EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
}

TEST_F(SceneManagerTest, LoadByNameOrIndexHappensAtTheEndOfTheFrame) {
  struct Case {
    bool (*load)();
    const char* name;
    int buildIndex;
  };
  const Case cases[] = {
      {[] { return SceneManager::LoadScene("Second"); }, "Second", 1},
      {[] { return SceneManager::LoadScene(0); }, "First", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Taken anew in each round, since the second round starts from Second and loads First again.
    Ref<GameObject> before = SceneManager::GetActiveScene().objects().front().get();
    ASSERT_TRUE(c.load());
    EXPECT_TRUE(before) << "nothing changes before the end of the frame";
    game.Frame();
    EXPECT_FALSE(before) << "the old scene's objects are gone";
    EXPECT_EQ(SceneManager::GetActiveScene().name(), c.name);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), c.buildIndex);
  }
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(SceneManagerTest, SceneNotInTheBuildListIsRefusedAndNothingQueued) {
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  // With three scenes the valid indices are 0 to 2, so 3 and -1 are the nearest values outside.
  EXPECT_FALSE(SceneManager::LoadScene(3));
  EXPECT_FALSE(SceneManager::LoadScene(-1));
  EXPECT_FALSE(SceneManager::LoadSceneImmediately(3));
  // A load queued in spite of the false result would happen here.
  game.Frame();
  EXPECT_TRUE(firstObject);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_TRUE(log.errors().empty()) << "the caller decides what to report";
}

TEST_F(SceneManagerTest, BadSceneIsReportedAndTheCurrentSceneStays) {
  // True although the file is bad: being in the build list is enough, as the contents are read
  // only at the end of the frame.
  ASSERT_TRUE(SceneManager::LoadScene("Broken"));
  game.Frame();
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"CONTENT ERROR -> scenes/Broken.json "
                                     "/objects/1/components/0/fields/speed: expected a number"});
  EXPECT_TRUE(firstObject);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
}

TEST_F(SceneManagerTest, TheLastLoadAskedForInAFrameHappens) {
  ASSERT_TRUE(SceneManager::LoadScene("Broken"));
  // Replaces the request for Broken before its file is read, which is why no error is logged.
  ASSERT_TRUE(SceneManager::LoadScene("Second"));
  game.Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Second");
  EXPECT_TRUE(log.errors().empty());
}

}  // namespace
}  // namespace engine::content_test
