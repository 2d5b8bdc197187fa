#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr float kSpeed = 35.0f;

// A car driven along +x every frame, as the game's car mover drives, at 60 frames a second
// against the physics' 50 steps.
GameObject& MakeCar() {
  GameObject& car = GameObject::Create("Car");
  car.AddComponent<Slider>().speed = kSpeed;
  return car;
}

// A body of its own on a child of the car.
Rigidbody& Passenger(GameObject& car, Motion motion, const Vector3& at = Vector3(0.0f)) {
  GameObject& passenger = MakeBox({.name = "Passenger", .position = at, .motion = motion});
  passenger.transform().SetParent(&car.transform(), /*worldPositionStays=*/false);
  auto& body = *passenger.GetComponent<Rigidbody>();
  body.useGravity(false);
  return body;
}

TEST(MotionBetweenStepsTest, AKinematicBodyReadsTheSpeedItsTransformCarriesIt) {
  TestEngine game;
  GameObject& car = MakeCar();
  Rigidbody& rider = Passenger(car, Motion::Kinematic);
  game.RunFor(0.2);
  // Steps see one frame's move or two, but the speed read is the car's, every frame.
  for (int frame = 0; frame < 30; ++frame) {
    game.Frame();
    EXPECT_NEAR(rider.velocity().x, kSpeed, 0.1f) << frame;
  }
}

TEST(MotionBetweenStepsTest, ASimulatedBodyIsNotCarriedByTheObjectAboveIt) {
  TestEngine game;
  GameObject& car = MakeCar();
  Rigidbody& loose = Passenger(car, Motion::Dynamic, Vector3(0, 2, 0));
  game.RunFor(1.0);
  EXPECT_NEAR(loose.transform().position().x, 0.0f, 1e-3f) << "it stays where it was";
  EXPECT_NEAR(car.transform().position().x, kSpeed * 1.0f, 0.1f);
  // Moving the body's own transform still places it.
  loose.transform().localPosition(Vector3(0, 2, 0));
  game.RunFor(0.1);
  EXPECT_NEAR(loose.transform().position().x, car.transform().position().x - kSpeed * 0.1f, 0.7f);
}

// Drawn after LateUpdate: an extrapolated body keeps pace with the car frame by frame, another
// shows where the last step left it.
TEST(MotionBetweenStepsTest, AnExtrapolatedBodyIsDrawnWhereItIsAtTheFramesTime) {
  TestEngine game;
  GameObject& car = MakeCar();
  Rigidbody& smooth = Passenger(car, Motion::Dynamic);
  smooth.interpolation(RigidbodyInterpolation::Extrapolate);
  GameObject& plain = MakeBox({.name = "Plain", .position = {0, 0, 5}, .motion = Motion::Dynamic});
  auto& stepped = *plain.GetComponent<Rigidbody>();
  stepped.useGravity(false);
  smooth.velocity(Vector3(kSpeed, 0, 0));
  stepped.velocity(Vector3(kSpeed, 0, 0));
  float widestGap = 0.0f;
  float widestLag = 0.0f;
  for (int frame = 0; frame < 60; ++frame) {
    game.Frame();
    widestGap = std::max(widestGap,
                         std::abs(smooth.transform().position().x - car.transform().position().x));
    widestLag = std::max(widestLag, car.transform().position().x - plain.transform().position().x);
  }
  EXPECT_LT(widestGap, 1e-2f);
  EXPECT_GT(widestLag, 0.5f);
  // What it shows is not where it is: the simulation goes on from its own pose.
  const TimeState& time = game.engine().time();
  EXPECT_NEAR(smooth.transform().position().x - plain.transform().position().x,
              kSpeed * static_cast<float>(time.time - time.fixedTime), 1e-2f);
}

TEST(MotionBetweenStepsTest, ABodyWhoseCentreMovesGoesOnTurningAsItDid) {
  TestEngine game;
  GameObject& wheel = GameObject::Create("Wheel");
  auto& body = wheel.AddComponent<Rigidbody>();
  body.useGravity(false);
  body.angularDrag(0.0f);
  game.Frame();
  body.angularVelocity(Vector3(0, 0, 2));
  // Its only collider comes one unit below the object's origin, and with it the centre of mass.
  auto& box = wheel.AddComponent<BoxCollider>();
  box.center(Vector3(0, -1, 0));
  game.engine().Service<PhysicsWorld>().Regroup();
  // The point one unit below the origin moves with the turn: 2 × 1 towards +x.
  EXPECT_NEAR(body.velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(body.velocity().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace engine::testing
