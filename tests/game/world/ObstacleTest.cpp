/*
 * Sets off an obstacle in a small scene built from JSON and checks what collapses, which cars die
 * and how the others are left. Each test creates its engine first, has Build instantiate the
 * obstacle, its effects and a row of cars, runs frames, and then calls RunObstacleAnimation
 * directly instead of staging a collision. Results are read back by object name, so the names
 * given in Build must match those used in the tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"
#include "game/world/Obstacle.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

// The kill test places car faces 0.05 to either side of this radius, so a change here means moving
// those cars too.
constexpr float kRadius = 6.0f;

// An obstacle at the origin whose collapse starts a particle probe, with a kill sphere of
// radius 6 around it when `kills` is set, and the enemy cars given by the x of their centres:
// cars on the enemy-car layer, 2 wide along x, with a second collider on a child.
engine::GameObject& Build(bool kills, const std::vector<float>& carCentres) {
  // The mask 1 << 6 selects layer 6, where the cars are, and leaves out the obstacle's own layer
  // 8. The probe is given only an id, and the tests look it up by that.
  nlohmann::json objects = {
      {{"id", "obstacle"},
       {"name", "Obstacle"},
       {"layer", 8},
       {"components",
        {{{"type", "Obstacle"},
          {"fields",
           {{"obstacleAnimation", {{"ref", "collapse"}}},
            {"needToCheckEnemysByOverlapping", kills},
            {"overlappingRadius", kRadius},
            {"overlappingTransform", {{"ref", "obstacle"}}},
            {"enemyMask", 1 << 6},
            {"target", {{"ref", "obstacle"}}}}}},
         {{"type", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}},
         {{"type", "SphereCollider"}, {"fields", {{"radius", 0.5}}}}}}},
      {{"id", "collapse"},
       {"components",
        {{{"type", "FeedbackPlayer"},
          {"fields",
           {{"feedbacks", {{{"kind", "Particles"}, {"particles", {{"ref", "probe"}}}}}}}}},
         {{"type", "ParticleSystem"}, {"fields", {{"looping", false}, {"duration", 100}}}}}}},
      {{"id", "probe"},
       {"components", {{{"type", "ParticleSystem"}, {"fields", {{"duration", 100}}}}}}}};
  // Cars are named by their place in the list: centres {6.95, -7.05} give car0 and car1.
  for (std::size_t i = 0; i < carCentres.size(); ++i) {
    const std::string id = "car" + std::to_string(i);
    objects.push_back(
        {{"id", id},
         {"name", id},
         {"layer", 6},
         {"position", {carCentres[i], 0, 0}},
         {"components",
          {{{"type", "EnemyCar"}},
           {{"type", "CarMovement"}, {"fields", {{"_animate", true}}}},
           {{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}, {"useGravity", false}}}},
           {{"type", "BoxCollider"}, {"fields", {{"size", {2, 1, 1}}}}}}}});
    // The roof shares the car's layer, so the overlap check can hit it as well, though its own
    // object has neither EnemyCar nor Rigidbody.
    objects.push_back(
        {{"id", id + "roof"},
         {"parent", id},
         {"layer", 6},
         {"position", {0, 1, 0}},
         {"components", {{{"type", "BoxCollider"}, {"fields", {{"size", {1, 0.5, 1}}}}}}}});
  }
  const nlohmann::json document = {{"objects", objects}};
  engine::GameObject* root =
      engine::Instantiate(std::make_shared<const engine::Template>("obstacle.json", document));
  // ASSERT_NE needs a void function, so a failure is only recorded here and Named then aborts.
  EXPECT_NE(root, nullptr);
  return Named("Obstacle");
}

bool Killed(const std::string& car) {
  return Get<EnemyCar>(car).destroyed;
}

TEST(ObstacleTest, WithoutTheKillCheckItCollapsesAndGoesDeafButKillsNothing) {
  engine::testing::TestEngine game;
  // The car stands right on the obstacle, deep inside the radius, so only the switched-off check
  // can spare it.
  engine::GameObject& object = Build(false, {0.0f});
  game.Frame();
  object.GetComponent<Obstacle>()->RunObstacleAnimation();
  EXPECT_TRUE(object.GetComponent<Obstacle>()->triggered);
  EXPECT_TRUE(Get<engine::ParticleSystem>("probe").isPlaying());
  // The obstacle carries a box and a sphere, so switching off just one of them would fail here.
  for (engine::Collider* collider : object.GetComponents<engine::Collider>())
    EXPECT_FALSE(collider->enabled());
  EXPECT_FALSE(Killed("car0"));
  EXPECT_TRUE(Get<CarMovement>("car0").Animate());
}

TEST(ObstacleTest, KillsTheCarsWhoseRootColliderReachesIntoTheSphere) {
  engine::testing::TestEngine game;
  // Car faces 1 unit from their centres: 6.95 reaches 5.95, 7.05 stays at 6.05.
  engine::GameObject& object = Build(true, {6.95f, -7.05f, 2.0f});
  game.Frame();
  game.Frame();  // the bodies are in the physics world
  object.GetComponent<Obstacle>()->RunObstacleAnimation();
  EXPECT_TRUE(Killed("car0"));
  EXPECT_FALSE(Killed("car1"));
  EXPECT_TRUE(Killed("car2"));
  EXPECT_FALSE(Get<CarMovement>("car0").Animate());
  EXPECT_TRUE(Get<CarMovement>("car1").Animate());
  // Build makes the bodies kinematic; a killed car has to become dynamic before a blast can move
  // it.
  EXPECT_FALSE(Get<engine::Rigidbody>("car2").isKinematic());
  EXPECT_TRUE(Get<engine::Rigidbody>("car1").isKinematic());
  // The cars start at y = 0, and the throw shows only after physics has stepped: 0.1 s is about
  // six frames.
  game.RunFor(0.1);
  EXPECT_GT(Named("car2").transform().position().y, 0.0f) << "thrown up by the blast";
}

TEST(ObstacleTest, SetOffASecondTimeItCollapsesAgain) {
  engine::testing::TestEngine game;
  engine::GameObject& object = Build(true, {3.0f});
  game.Frame();
  game.Frame();
  Obstacle& obstacle = *object.GetComponent<Obstacle>();
  obstacle.RunObstacleAnimation();
  // The probe lasts 100 seconds, so without this stop it would still be playing from the first
  // collapse and the check below would prove nothing.
  Get<engine::ParticleSystem>("probe").Stop();
  // Its own colliders are off now, but a second blast that caught it still sets it off.
  obstacle.RunObstacleAnimation();
  EXPECT_TRUE(Get<engine::ParticleSystem>("probe").isPlaying());
  EXPECT_TRUE(Killed("car0"));
}

}  // namespace
}  // namespace game
