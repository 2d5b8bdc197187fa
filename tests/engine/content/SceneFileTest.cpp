/*
 * Loads one authored scene into a test engine and checks what arrives: the order and settings of
 * objects, Awake calls, references, hierarchy, event calls and shared assets. Tests reach objects
 * by their position in the file, so reordering the scene's objects breaks them. Receiver records
 * its calls in a static list, which outlives a test and therefore has to be cleared.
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

// scenes/First.json, loaded as the boot scene.
class SceneFileTest : public ::testing::Test {
 protected:
  SceneFileTest() {
    // Cleared before the load because the load itself runs Awake, and a test compares the calls it
    // leaves. The members are constructed before this body, so the engine and the log capture are
    // ready by then.
    Receiver::calls.clear();
    EXPECT_TRUE(SceneManager::LoadSceneImmediately(0));
  }

  // Looks in the scene that is active at the time of the call, so call it again after a reload;
  // at() throws for an index past the end.
  GameObject& Object(std::size_t index) {
    return *SceneManager::GetActiveScene().objects().at(index);
  }
  Holder& button() { return *Object(0).GetComponent<Holder>(); }

  testing::TestEngine game{TestContent()};
  testing::LogCapture log;
};

TEST_F(SceneFileTest, ObjectsComeInFileOrderWithTheirAuthoredSettings) {
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "First");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  std::vector<std::string> names;
  for (const auto& object : SceneManager::GetActiveScene().objects())
    names.push_back(object->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Fire Button", "arm", "Target", "hidden", "last",
                                             "second holder"}))
      << "the name defaults to the id";
  EXPECT_EQ(Object(2).tag(), "Enemy");
  EXPECT_EQ(Object(2).layer(), 8);
  EXPECT_EQ(Object(0).tag(), "Untagged");
  EXPECT_FALSE(Object(3).activeSelf());
  EXPECT_EQ(Object(0).GetComponent<Holder>()->count, 7) << "an absent field keeps its default";
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(SceneFileTest, AwakeRunsInFileOrderOnceEverythingIsRead) {
  EXPECT_EQ(Receiver::calls, (std::vector<std::string>{"Target.Awake", "last.Awake"}))
      << "the inactive object waits";
}

TEST_F(SceneFileTest, ReferencesMayPointForward) {
  Holder& holder = button();
  // The holder is object 0 and points at objects 1 and 2, which come after it in the file, so its
  // references can be resolved only once later objects exist.
  EXPECT_EQ(holder.other.Get(), &Object(2));
  EXPECT_EQ(holder.anchor.Get(), &Object(1).transform());
  ASSERT_TRUE(holder.mover);
  EXPECT_EQ(holder.mover.Get(), Object(2).GetComponent<FastMover>());
  EXPECT_EQ(holder.mover->speed, 4.0f) << "a field of the registered base";
  EXPECT_EQ(Object(2).GetComponent<FastMover>()->boost, 1.5f);
}

TEST_F(SceneFileTest, ParentsMayComeLaterAndPosesAreLocal) {
  Transform& arm = Object(1).transform();
  ASSERT_EQ(arm.parent(), &Object(2).transform());
  EXPECT_TRUE(ApproximatelyEqual(arm.position(), Vector3(10.0f, 1.0f, 0.0f)));
  EXPECT_TRUE(ApproximatelyEqual(arm.forward(), Vector3(1.0f, 0.0f, 0.0f)))
      << "turned 90 degrees about y";
  EXPECT_TRUE(ApproximatelyEqual(arm.lossyScale(), Vector3(2.0f)));
}

TEST_F(SceneFileTest, AuthoredEventCallsTheBoundMethodsWithTheirArguments) {
  Receiver::calls.clear();
  button().onFire.Invoke();
  EXPECT_EQ(Receiver::calls,
            (std::vector<std::string>{"Target.Add 3", "Target.Say boom", "Target.Ping"}));
}

TEST_F(SceneFileTest, DataAssetIsLoadedOncePerEngineAndShared) {
  // Holding the pointer keeps the first asset alive through the reload, so a second copy could not
  // land at the same address and pass for it.
  const std::shared_ptr<Tuning> shared = button().tuning;
  ASSERT_TRUE(shared);
  EXPECT_EQ(shared->level, 4);
  EXPECT_EQ(shared->waves, (std::vector<int>{3, 5}));
  EXPECT_EQ(Object(5).GetComponent<Holder>()->tuning, shared);
  ASSERT_EQ(button().stages.size(), 1u);
  EXPECT_TRUE(button().stages[0].passed);
  EXPECT_EQ(button().stages[0].levels, (std::vector<std::shared_ptr<Tuning>>{shared, nullptr}));

  // LoadScene only queues the load; the frame carries it out, and button() then finds the new
  // scene's holder.
  ASSERT_TRUE(SceneManager::LoadScene("First"));
  game.Frame();
  EXPECT_EQ(button().tuning, shared) << "the reloaded scene shares the loaded asset";
}

}  // namespace
}  // namespace engine::content_test
