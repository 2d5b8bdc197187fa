/*
 * Builds a small content directory with two scenes, starts an engine on it and checks what the
 * physics world holds after the scenes are loaded. The fixture loads the crash scene before a test
 * body starts, so each test begins with the authored bodies in place. The tests then let the
 * engine run and look at the world from outside, through overlap and ray queries and through
 * object positions. The engine reads the scenes from disk, so the files have to be written before
 * it starts.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/SceneManager.h"
#include "engine/core/Lifetime.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

// A scene authored as the game's content is: a road, a car that keeps across loads, and a
// rag-doll arm whose collider starts switched off.
constexpr const char* kCrashScene = R"({ "objects": [
  { "id": "road", "name": "Road", "layer": 11, "position": [0, -0.5, 0],
    "components": [{ "type": "BoxCollider", "fields": { "size": [40, 1, 40] } }] },
  { "id": "crate", "name": "Crate", "position": [0, 3, 0],
    "components": [
      { "type": "Rigidbody", "fields": { "mass": 4, "drag": 0.5, "useGravity": true } },
      { "type": "BoxCollider", "fields": { "center": [0, 0.5, 0] } }] },
  { "id": "car", "name": "Car", "position": [5, 0.7, 0],
    "components": [
      { "type": "Rigidbody", "fields": { "isKinematic": true } },
      { "type": "BoxCollider", "fields": { "size": [4.4, 1.4, 2] } }] },
  { "id": "arm", "name": "Arm", "position": [-5, 2, 0],
    "components": [
      { "type": "Rigidbody", "fields": { "isKinematic": true } },
      { "type": "CapsuleCollider",
        "fields": { "enabled": false, "radius": 0.1, "height": 0.6, "direction": 0 } }] }
] })";

class SceneBodiesTest : public ::testing::Test {
 protected:
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // on disk before the engine is given their directory.
  SceneBodiesTest() {
    std::filesystem::create_directories(content_.path() / "scenes");
    std::ofstream(content_.path() / "build.json")
        << R"({ "scenes": ["scenes/Crash.json", "scenes/Empty.json"] })";
    std::ofstream(content_.path() / "scenes/Crash.json") << kCrashScene;
    std::ofstream(content_.path() / "scenes/Empty.json") << R"({ "objects": [] })";
    engine_.emplace(TestEngineOptions{.contentRoot = content_.path()});
    // Index 0 is the first entry of build.json, the crash scene; the empty one is 1.
    EXPECT_TRUE(SceneManager::LoadSceneImmediately(0));
  }

  // Gives one name per collider, not per object, in the order the query returns them.
  static std::vector<std::string> Around(const Vector3& centre) {
    std::vector<std::string> names;
    for (Collider* collider : Physics::OverlapSphere(centre, 1.0f))
      names.push_back(collider->gameObject().name());
    return names;
  }

  TempDir content_;
  LogCapture log_;
  // Optional so that its start can wait for the files, and declared last so that it is torn down
  // while the content directory still exists.
  std::optional<TestEngine> engine_;
};

TEST_F(SceneBodiesTest, AuthoredBodiesAndCollidersTakeTheirFields) {
  EXPECT_TRUE(log_.errors().empty());
  const Rigidbody& crate = Get<Rigidbody>("Crate");
  EXPECT_EQ(crate.mass(), 4.0f);
  EXPECT_EQ(crate.drag(), 0.5f);
  EXPECT_EQ(Get<BoxCollider>("Crate").center(), Vector3(0, 0.5f, 0));
  EXPECT_TRUE(Get<Rigidbody>("Car").isKinematic());
  EXPECT_FALSE(Get<Collider>("Arm").enabled());
  // The query is centred on the arm itself, so an empty answer means that a switched-off collider
  // is left out of the world's queries.
  EXPECT_TRUE(Around(Vector3(-5, 2, 0)).empty());

  // The crate lands on the road with its collider's bottom at y = 0.
  engine_->RunFor(3.0);
  // The road is 1 high and centred at y = -0.5, which puts its top at 0. The crate's collider is
  // centred 0.5 above its origin, so the origin ends up near 0.
  EXPECT_NEAR(Named("Crate").transform().position().y, 0.0f, 0.05f);
  // The rag doll switches its arm's collider on.
  Get<Collider>("Arm").enabled(true);
  // No frame runs between the switch and the query, so the change has to reach the world at once.
  EXPECT_EQ(Around(Vector3(-5, 2, 0)), std::vector<std::string>{"Arm"});
}

TEST_F(SceneBodiesTest, ASceneLoadEmptiesTheWorldButKeptObjectsKeepTheirBodies) {
  DontDestroyOnLoad(Named("Car"));
  EXPECT_TRUE(SceneManager::LoadScene(1));
  // The load is asked for above and has this frame to finish before the world is queried.
  engine_->Frame();
  EXPECT_EQ(Around(Vector3(5, 0.7f, 0)), std::vector<std::string>{"Car"});
  // The road's top passes through this sphere, so a road left behind would be found.
  EXPECT_TRUE(Around(Vector3(0, 0, 0)).empty());
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
  engine_->RunFor(0.5);
  // With the road gone nothing is under the car, so a body that had lost its kinematic setting
  // would have fallen by now.
  EXPECT_EQ(Named("Car").transform().position(), Vector3(5, 0.7f, 0));  // still kinematic
}

}  // namespace
}  // namespace engine::testing
