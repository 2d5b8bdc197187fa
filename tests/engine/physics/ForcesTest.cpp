/*
 * Checks how pushes, explosions, drag, gravity and kinematic switching change a body's velocity
 * and position, using numbers worked out by hand. The explosion formula is first tested alone as a
 * plain function, then through a Rigidbody. Many tests call the PhysicsWorld's Step directly
 * instead of running frames, so the exact number of steps is known. The fixture's body has no
 * gravity or angular drag, which leaves the tested push as the cause of a change.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/ExplosionForce.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr float kStep = 0.02f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(ExplosionPushTest, FallsOffWithDistanceAndLiftsWithTheUpwardsModifier) {
  struct Case {
    const char* label;
    float radius;
    float upwards;
    Vector3 target;
    // Empty means out of reach, which differs from a push of zero exactly on the edge.
    std::optional<Vector3> push;
  };
  // The force is 10 and the centre is the origin. The share that arrives is 1 - distance / radius:
  // 1 unit out of 3 gives 6.67, 2 units give 3.33. With no distance there is no direction, so the
  // push goes straight up. The upwards modifier lowers the centre for the direction only: the
  // falloff in that case still uses the real distance of 1, not the 1.41 from the lowered point.
  const Case cases[] = {
      {"at the centre distance, full force straight out", 3, 0, {0, 0, 0}, Vector3(0, 10, 0)},
      {"a third of the way out", 3, 0, {1, 0, 0}, Vector3(10 * 2.0f / 3.0f, 0, 0)},
      {"two thirds of the way out", 3, 0, {0, 0, -2}, Vector3(0, 0, -10 / 3.0f)},
      {"on the edge, nothing", 3, 0, {3, 0, 0}, Vector3(0, 0, 0)},
      {"beyond the radius, nothing at all", 3, 0, {3.01f, 0, 0}, std::nullopt},
      // From (0, -1, 0) to (1, 0, 0): the direction tilts up 45 degrees.
      {"lowered centre", 3, 1, {1, 0, 0}, Vector3(1, 1, 0) * (10 * 2.0f / 3.0f / std::sqrt(2.0f))},
      {"radius 0 reaches everywhere", 0, 0, {100, 0, 0}, Vector3(10, 0, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const std::optional<Vector3> push =
        ExplosionPush(10, Vector3(0.0f), c.radius, c.upwards, c.target);
    // Stops the test on a mismatch, so that the expected push is not read when it is empty.
    ASSERT_EQ(push.has_value(), c.push.has_value());
    if (push) ExpectNear(*push, *c.push);
  }
}

// A free body of mass 2 floating at the origin, out of gravity's reach.
class ForceTest : public ::testing::Test {
 protected:
  ForceTest() {
    GameObject& object = MakeBox({.name = "Crate", .motion = Motion::Dynamic});
    body_ = object.GetComponent<Rigidbody>();
    // A mass other than 1 separates the modes that divide by mass from those that do not.
    body_->mass(2.0f);
    body_->useGravity(false);
    body_->angularDrag(0.0f);
  }

  TestEngine engine_;
  Rigidbody* body_ = nullptr;
};

TEST_F(ForceTest, EachForceModeChangesTheVelocityByItsRule) {
  struct Case {
    ForceMode mode;
    Vector3 expected;  // after one step, for a push of (4, 0, 0) on mass 2
  };
  // The four results are 0.04, 0.08, 2 and 4, all different, so no mode can pass for another.
  for (const Case& c : {Case{ForceMode::Force, Vector3(4 / 2.0f * kStep, 0, 0)},
                        Case{ForceMode::Acceleration, Vector3(4 * kStep, 0, 0)},
                        Case{ForceMode::Impulse, Vector3(4 / 2.0f, 0, 0)},
                        Case{ForceMode::VelocityChange, Vector3(4, 0, 0)}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The cases share one body, so the velocity left by the previous one has to be cleared.
    body_->velocity(Vector3(0.0f));
    body_->AddForce(Vector3(4, 0, 0), c.mode);
    engine_.engine().Service<PhysicsWorld>().Step(kStep);
    ExpectNear(body_->velocity(), c.expected);
    // A continuous force acts for one step only.
    engine_.engine().Service<PhysicsWorld>().Step(kStep);
    ExpectNear(body_->velocity(), c.expected);
  }
}

TEST_F(ForceTest, AnExplosionImpulseGivesTheFalloffOverTheMass) {
  // The body is 1 unit from the blast with radius 4, so 0.75 of 12 arrives, and mass 2 makes it
  // 4.5. No step is needed for an impulse to show in the velocity.
  body_->AddExplosionForce(12, Vector3(-1, 0, 0), 4, 0, ForceMode::Impulse);
  ExpectNear(body_->velocity(), Vector3(12 * 0.75f / 2, 0, 0));
  body_->velocity(Vector3(0.0f));
  // At 5 units the body is outside the radius of 4 and gets nothing.
  body_->AddExplosionForce(12, Vector3(-5, 0, 0), 4, 0, ForceMode::Impulse);
  ExpectNear(body_->velocity(), Vector3(0.0f));
}

TEST_F(ForceTest, TheExplosionMeasuresToTheCentreOfMass) {
  // The only collider sits one unit above the object's origin, and so does the mass.
  body_->gameObject().GetComponent<BoxCollider>()->center(Vector3(0, 1, 0));
  engine_.Frame();
  ExpectNear(body_->worldCenterOfMass(), Vector3(0, 1, 0));
  // The centre of mass is 2 units from the blast, half the radius, so half of 10 arrives. Measured
  // to the object's origin it would be 1 unit and give 7.5.
  body_->AddExplosionForce(10, Vector3(0, -1, 0), 4, 0, ForceMode::VelocityChange);
  ExpectNear(body_->velocity(), Vector3(0, 5, 0));
}

TEST_F(ForceTest, DragTakesItsShareOfTheVelocityEveryStep) {
  body_->drag(2.0f);
  body_->velocity(Vector3(10, 0, 0));
  for (int i = 0; i < 50; ++i) engine_.engine().Service<PhysicsWorld>().Step(kStep);
  // Each step divides the velocity by 1.04, which leaves about 1.41 after 50 steps. A smooth
  // exponential decay would give 1.35, outside the tolerance.
  EXPECT_NEAR(body_->velocity().x, 10.0f * std::pow(1.0f / (1.0f + 2.0f * kStep), 50.0f), 1e-3f);
}

TEST_F(ForceTest, AKinematicBodyIgnoresPushes) {
  body_->isKinematic(true);
  body_->AddForce(Vector3(5, 0, 0), ForceMode::VelocityChange);
  // Setting the velocity directly is ignored just like the push, so the step leaves the body at
  // the origin.
  body_->velocity(Vector3(1, 1, 1));
  engine_.engine().Service<PhysicsWorld>().Step(kStep);
  ExpectNear(body_->velocity(), Vector3(0.0f));
  ExpectNear(body_->transform().position(), Vector3(0.0f));
}

TEST(KinematicSwitchTest, ABodyFreedInTheFrameItIsPushedFliesAndFallsFromWhereItWasMoved) {
  TestEngine engine;
  GameObject& car = MakeBox({.name = "Car", .motion = Motion::Kinematic});
  auto& body = *car.GetComponent<Rigidbody>();
  engine.RunFrames(3);
  // Moved by its transform between steps, then freed and pushed at once, as a blast does.
  car.transform().position(Vector3(10, 0, 0));
  // This must come before the push, since a kinematic body ignores forces.
  body.isKinematic(false);
  body.AddForce(Vector3(0, 5, 0), ForceMode::VelocityChange);
  ExpectNear(body.velocity(), Vector3(0, 5, 0));
  engine.engine().Service<PhysicsWorld>().Step(kStep);
  // The freed body starts from where the transform was put, not from the origin where the earlier
  // frames had it.
  EXPECT_NEAR(car.transform().position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(body.velocity().y, 5.0f - 9.81f * kStep, 1e-3f);
  EXPECT_GT(car.transform().position().y, 0.0f);

  // And back: a kinematic body stays where its transform puts it.
  body.isKinematic(true);
  // With gravity on, ten frames would pull a simulated body down from y = 3.
  car.transform().position(Vector3(0, 3, 0));
  engine.RunFrames(10);
  ExpectNear(car.transform().position(), Vector3(0, 3, 0));
  EXPECT_FALSE(body.IsSleeping());
}

TEST(GravityTest, UseGravityAndTheWorldsGravityDecideTheFall) {
  TestEngine engine;
  auto& falling =
      *MakeBox({.name = "Falling", .motion = Motion::Dynamic}).GetComponent<Rigidbody>();
  auto& floating = *MakeBox({.name = "Floating", .position = {5, 0, 0}, .motion = Motion::Dynamic})
                        .GetComponent<Rigidbody>();
  floating.useGravity(false);
  // Gravity belongs to the world and can be changed after the bodies exist: one step at -20 gives
  // -0.4.
  Physics::gravity(Vector3(0, -20, 0));
  engine.engine().Service<PhysicsWorld>().Step(kStep);
  EXPECT_NEAR(falling.velocity().y, -20 * kStep, 1e-4f);
  ExpectNear(floating.velocity(), Vector3(0.0f));
}

TEST(MovePositionTest, ABodyIsPlacedAtTheNextStep) {
  TestEngine engine;
  GameObject& stick = MakeBox({.name = "Stick", .motion = Motion::Dynamic});
  auto& body = *stick.GetComponent<Rigidbody>();
  body.useGravity(false);
  body.MovePosition(Vector3(1, 2, 3));
  // The move is only requested so far; the transform keeps its old position until the step.
  ExpectNear(stick.transform().position(), Vector3(0.0f));
  engine.engine().Service<PhysicsWorld>().Step(kStep);
  ExpectNear(stick.transform().position(), Vector3(1, 2, 3));
}

}  // namespace
}  // namespace engine::testing
