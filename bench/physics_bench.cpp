// One physics step of 50 awake boxes resting on a floor and on each other, through the engine's
// physics layer and in bare Bullet. The difference is what our layer costs: following
// transforms, writing them back and finding new contacts.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kSettlingSteps = 50;

// Contact points, to show both runs simulate the same heap.
double ContactPoints(btCollisionDispatcher& dispatcher) {
  int points = 0;
  for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
  return points;
}

// Two layers of 5 × 5 unit boxes, side by side, the lower one on the floor.
std::vector<btVector3> BoxCentres() {
  std::vector<btVector3> centres;
  for (int layer = 0; layer < 2; ++layer) {
    for (int row = 0; row < 5; ++row) {
      for (int column = 0; column < 5; ++column)
        centres.emplace_back(column - 2.0f, 0.5f + layer, row - 2.0f);
    }
  }
  return centres;
}

void OurLayer(benchmark::State& state) {
  engine::Engine game(engine::EngineConfig{});
  engine::GameObject& floor = engine::GameObject::Create("Floor");
  floor.transform().position(engine::Vector3(0, -0.5f, 0));
  floor.AddComponent<engine::BoxCollider>().size(engine::Vector3(40, 1, 40));
  for (const btVector3& centre : BoxCentres()) {
    engine::GameObject& box = engine::GameObject::Create("Box");
    box.transform().position(engine::Vector3(centre.x(), centre.y(), centre.z()));
    box.AddComponent<engine::Rigidbody>().sleepThreshold(0.0f);
    box.AddComponent<engine::BoxCollider>();
  }
  auto& physics = game.Service<engine::PhysicsWorld>();
  for (int i = 0; i < kSettlingSteps; ++i) physics.Step(kStep);
  for (auto _ : state) physics.Step(kStep);
  state.counters["contacts"] = physics.contactPointCount();
}

void BareBullet(benchmark::State& state) {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher(&configuration);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
  world.setGravity(btVector3(0, -9.81f, 0));
  btBoxShape floorShape(btVector3(20, 0.5f, 20));
  btCollisionObject floor;
  floor.setCollisionShape(&floorShape);
  floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
  world.addCollisionObject(&floor);
  btBoxShape boxShape(btVector3(0.5f, 0.5f, 0.5f));
  btVector3 inertia;
  boxShape.calculateLocalInertia(1, inertia);
  std::vector<std::unique_ptr<btRigidBody>> boxes;
  for (const btVector3& centre : BoxCentres()) {
    auto box = std::make_unique<btRigidBody>(1, nullptr, &boxShape, inertia);
    box->setWorldTransform(btTransform(btQuaternion::getIdentity(), centre));
    box->setSleepingThresholds(0, 0);
    // Our layer's damping for the default angular drag of 0.05.
    box->setDamping(0, 1.0f - std::pow(1.0f + 0.05f * kStep, -1.0f / kStep));
    world.addRigidBody(box.get());
    boxes.push_back(std::move(box));
  }
  for (int i = 0; i < kSettlingSteps; ++i) world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) world.stepSimulation(kStep, 0, kStep);
  state.counters["contacts"] = ContactPoints(dispatcher);
  for (auto& box : boxes) world.removeRigidBody(box.get());
  world.removeCollisionObject(&floor);
}

BENCHMARK(OurLayer)->Name("PhysicsStep/50Boxes/OurLayer")->Unit(benchmark::kMicrosecond);
BENCHMARK(BareBullet)->Name("PhysicsStep/50Boxes/BareBullet")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
