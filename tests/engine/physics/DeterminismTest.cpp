/*
 * Plays the same seeded crash twice and compares the final poses of all crates byte by byte. One
 * function builds its own engine, stacks, drops and blasts the crates, and returns their poses;
 * the test calls it with equal seeds and with a different one. The scene's variety comes from
 * Random, so a draw added or moved in the loop changes the whole heap.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/Random.h"
#include "engine/math/Quaternion.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  friend bool operator==(const Pose&, const Pose&) = default;
};

// A heap of tumbling crates, placed from the seed, dropped on a floor and blown apart.
std::vector<Pose> RunCrashScene(std::uint32_t seed) {
  TestEngine engine({.seed = seed});
  MakeFloor();
  std::vector<GameObject*> crates;
  for (int i = 0; i < 20; ++i) {
    // Centres rise by 0.8 for crates of size 1, from y = 1 to 16.2, so neighbours can overlap at
    // the start and push each other apart.
    GameObject& crate = MakeBox(
        {.name = "Crate",
         .position = {Random::Range(-2.0f, 2.0f), 1.0f + i * 0.8f, Random::Range(-2.0f, 2.0f)},
         .motion = Motion::Dynamic});
    crate.transform().eulerAngles(
        Vector3(Random::Range(0.0f, 90.0f), Random::Range(0.0f, 90.0f), 0));
    crates.push_back(&crate);
  }
  engine.RunFor(2.0);
  for (GameObject* crate : crates)
    crate->GetComponent<Rigidbody>()->AddExplosionForce(300, Vector3(0, 0, 0), 10, 2);
  engine.RunFor(1.0);
  // The poses are copied out as values because the engine ends with this function.
  std::vector<Pose> poses;
  for (GameObject* crate : crates)
    poses.push_back({crate->transform().position(), crate->transform().rotation()});
  return poses;
}

TEST(DeterminismTest, TheSameSeedGivesTheSamePositionsBitForBit) {
  const std::vector<Pose> first = RunCrashScene(7);
  const std::vector<Pose> second = RunCrashScene(7);
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(i);
    // Stricter than ==, which would accept 0.0 for -0.0.
    EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(Pose)), 0);
  }
  // The heap did move, and a different seed gives a different heap.
  EXPECT_NE(first, RunCrashScene(8));
  EXPECT_GT(std::abs(first[0].position.x) + std::abs(first[0].position.z), 0.01f);
}

}  // namespace
}  // namespace engine::testing
