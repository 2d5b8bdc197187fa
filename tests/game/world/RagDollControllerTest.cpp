/*
 * Checks how a humanoid switches from animation to rag doll: the state after start, the push each
 * part gets, the joints after a fall, and the errors for missing references. Build puts a floor
 * and a figure into the current engine, so a TestEngine must exist before it is called. The tests
 * then run frames, flip the state through ChangeRagDollState and read the bodies, colliders and
 * joints by part name. Two value tables feed the parameterized tests, one for pushes and one for
 * missing references.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/RagDollController.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::Vector3;
using engine::testing::Get;
using engine::testing::Named;

// The game's humanoid body under a root carrying the rag doll with `rootFields` (and the
// gunman's animator when `animated`), a switched-off spare part on the spine that the rag doll
// must leave alone, and a head trigger. It stands on a floor at the origin.
void Build(const nlohmann::json& rootFields, bool animated = true,
           const Vector3& rootRotation = {}) {
  engine::testing::MakeFloor();
  nlohmann::json rootComponents = {{{"type", "RagDollController"}, {"fields", rootFields}}};
  // The animator goes in front of the rag doll in the component list; without it the figure serves
  // the missing-animator case.
  if (animated)
    rootComponents.insert(
        rootComponents.begin(),
        nlohmann::json{{"type", "Animator"},
                       {"fields", {{"controller", {{"asset", "anim/gunman.json"}}}}}});
  // The spare hangs inside the instantiated template through the path body/Spine. The head trigger
  // starts inactive, so a test can see that start switches it on.
  const nlohmann::json document = {
      {"objects",
       {{{"id", "man"},
         {"name", "Man"},
         {"rotation", {rootRotation.x, rootRotation.y, rootRotation.z}},
         {"components", rootComponents}},
        {{"id", "body"}, {"parent", "man"}, {"template", "templates/humanoid_body.json"}},
        {{"id", "spare"},
         {"name", "Spare"},
         {"parent", "body/Spine"},
         {"active", false},
         {"components", {{{"type", "Rigidbody"}}, {{"type", "SphereCollider"}}}}},
        {{"id", "head"}, {"name", "HeadTrigger"}, {"parent", "man"}, {"active", false}}}}};
  // A failed assertion leaves only Build; the calling test carries on, and its next lookup by name
  // then aborts.
  ASSERT_NE(engine::Instantiate(std::make_shared<const engine::Template>("body.json", document)),
            nullptr);
}

constexpr const char* kParts[] = {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR"};

// A complete set of references. Tests that need more fields copy this and lay theirs over it.
const nlohmann::json kHips = {{"hipsRoot", {{"ref", "body"}}}, {"headTrigger", {{"ref", "head"}}}};

engine::Rigidbody& Body(const char* part) {
  return Get<engine::Rigidbody>(part);
}
engine::Collider& ColliderOf(const char* part) {
  return Get<engine::Collider>(part);
}

TEST(RagDollControllerTest, AfterStartTheBodyIsAnimatedWithItsHeadTriggerOn) {
  engine::testing::TestEngine game;
  // The capture begins before Build, so errors from loading are caught as well as those from the
  // first frame.
  engine::testing::LogCapture log;
  Build(kHips);
  game.Frame();
  EXPECT_TRUE(Get<engine::Animator>("Man").enabled());
  for (const char* part : kParts) {
    EXPECT_TRUE(Body(part).isKinematic()) << part;
    EXPECT_FALSE(ColliderOf(part).enabled()) << part;
  }
  EXPECT_FALSE(Body("Spare").isKinematic()) << "inactive parts are not the rag doll's";
  EXPECT_TRUE(Named("HeadTrigger").activeSelf());
  EXPECT_TRUE(log.errors().empty());

  // Asking for the animated state does not bring back the state after start: there the trigger is
  // on, here it goes off.
  Get<RagDollController>("Man").ChangeRagDollState(false);
  EXPECT_FALSE(Named("HeadTrigger").activeSelf()) << "every switch hides the head trigger";
}

// One row of the push table; `fields` is laid over kHips, and a `carriedAt` of 0 means there is no
// car.
struct PushCase {
  const char* name;
  nlohmann::json fields;
  Vector3 rootRotation;
  Vector3 impulse;         // what every part receives
  float carriedAt = 0.0f;  // the speed along +x of a car the figure rides in
};

// GoogleTest finds this by argument type and prints the name for a failing case instead of the
// struct's raw bytes.
void PrintTo(const PushCase& c, std::ostream* out) {
  *out << c.name;
}

class RagDollPushTest : public ::testing::TestWithParam<PushCase> {};

TEST_P(RagDollPushTest, EveryPartFallsFreeWithTheSamePush) {
  const PushCase& c = GetParam();
  engine::testing::TestEngine game;
  nlohmann::json fields = kHips;
  fields.update(c.fields);
  Build(fields, true, c.rootRotation);
  if (c.carriedAt > 0.0f) {
    // The figure joins the car before the first frame, so it has ridden along for the whole 0.2 s
    // when its speed is sampled.
    engine::GameObject& car = engine::GameObject::Create("Car");
    car.AddComponent<engine::testing::Slider>().speed = c.carriedAt;
    Named("Man").transform().SetParent(&car.transform());
  }
  game.RunFor(0.2);
  // The parts move as the animation and the car move them; the push comes on top of that.
  std::vector<Vector3> moving;
  for (const char* part : kParts) {
    // Sampled just before the switch, so the car's 35 can be subtracted and is not mistaken for
    // part of the push.
    moving.push_back(Body(part).velocity());
    EXPECT_NEAR(moving.back().x, c.carriedAt, 0.1f) << part;
  }
  Get<RagDollController>("Man").ChangeRagDollState(true);
  EXPECT_FALSE(Get<engine::Animator>("Man").enabled());
  EXPECT_FALSE(Named("HeadTrigger").activeSelf());
  // No frame runs between the switch and these reads, so gravity has not yet changed the
  // velocities.
  for (std::size_t i = 0; i < std::size(kParts); ++i) {
    const char* part = kParts[i];
    EXPECT_FALSE(Body(part).isKinematic()) << part;
    EXPECT_TRUE(ColliderOf(part).enabled()) << part;
    const Vector3 pushed = Body(part).velocity() - moving[i];
    // Each part gets the same impulse, not the same speed: an impulse of 15 gives a part of mass 3
    // a speed of 5.
    const Vector3 expected = c.impulse / Body(part).mass();
    EXPECT_NEAR(pushed.x, expected.x, 1e-3f) << part;
    EXPECT_NEAR(pushed.y, expected.y, 1e-3f) << part;
    EXPECT_NEAR(pushed.z, expected.z, 1e-3f) << part;
  }
}

// The default push is 15 along the root's up. Turned 90 degrees about z, up points along -x, hence
// (-15, 0, 0). With both pushes on and a force of 10, up gives (0, 10, 0) and the vector (0, 0, 2)
// gives (0, 0, 20), which add up to (0, 10, 20).
INSTANTIATE_TEST_SUITE_P(
    Table, RagDollPushTest,
    ::testing::Values(
        PushCase{"DefaultsPushUpByFifteen", nlohmann::json::object(), {}, {0, 15, 0}},
        PushCase{"UpIsTheOwnersUp", nlohmann::json::object(), {0, 0, 90}, {-15, 0, 0}},
        PushCase{
            "BothPushesAddUp",
            {{"needToAddForceForward", true}, {"forceToAddVector", {0, 0, 2}}, {"forceToadd", 10}},
            {},
            {0, 10, 20}},
        PushCase{"NoPush", {{"needToAddForceUp", false}}, {}, {0, 0, 0}},
        PushCase{"ACarriedBodyKeepsItsSpeed", nlohmann::json::object(), {}, {0, 15, 0}, 35}),
    [](const auto& info) { return std::string(info.param.name); });

// Where each joint's anchor lies in the part it hangs from.
std::vector<Vector3> Anchors() {
  std::vector<Vector3> anchors;
  for (const char* part : kParts) {
    const auto* joint = Named(part).GetComponent<engine::CharacterJoint>();
    if (!joint) continue;
    const engine::Transform& own = Named(part).transform();
    // The anchor goes from the part's space to the world and then into the parent part's space.
    // Moving the whole body leaves the result unchanged, so a difference means that a joint has
    // come apart.
    anchors.push_back(joint->connectedBody()->transform().InverseTransformPoint(
        own.TransformPoint(joint->anchor())));
  }
  return anchors;
}

// Thrown forward and up, as a blast throws a gunman, the body falls and lands as one: every
// part still hangs from its parent part where it did.
TEST(RagDollControllerTest, AfterAFallEveryPartStaysJointedToItsParentPart) {
  engine::testing::TestEngine game;
  nlohmann::json fields = kHips;
  // With the default force of 15 the push comes to (7.5, 15, 4.5).
  fields.update({{"needToAddForceForward", true}, {"forceToAddVector", {0.5f, 0, 0.3f}}});
  Build(fields);
  game.Frame();
  const std::vector<Vector3> before = Anchors();
  // One of the seven parts has no joint. Without this check an empty list would let the loop below
  // pass with nothing compared.
  ASSERT_EQ(before.size(), 6u);
  Get<RagDollController>("Man").ChangeRagDollState(true);
  game.RunFor(3.0);
  EXPECT_LT(Named("Hips").transform().position().y, 0.5f) << "it lies on the floor";
  const std::vector<Vector3> after = Anchors();
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_LT(glm::length(after[i] - before[i]), 0.05f) << "joint " << i;
}

// One row of the missing-reference table: which of the two is present, and the exact error
// expected.
struct MissingCase {
  const char* name;
  bool animated;
  bool hips;
  const char* error;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.name;
}

class RagDollMissingTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(RagDollMissingTest, IsReportedWithTheObjectsName) {
  const MissingCase& c = GetParam();
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  // Dropping kHips also drops the head trigger, yet the table expects only the hipsRoot error.
  Build(c.hips ? kHips : nlohmann::json::object(), c.animated);
  game.Frame();
  // Comparing the whole list also rules out a second error.
  EXPECT_EQ(log.errors(), std::vector<std::string>{c.error});
  // Nothing is asserted after this; the test passes as long as the call returns.
  Get<RagDollController>("Man").ChangeRagDollState(true);  // and switching is harmless
}

INSTANTIATE_TEST_SUITE_P(
    Table, RagDollMissingTest,
    ::testing::Values(
        MissingCase{"Animator", false, true,
                    "The variable 'anim' is need to be set in RagDollController script, object "
                    "name : Man"},
        MissingCase{"Hips", true, false,
                    "The variable 'hipsRoot' is need to be set in RagDollController script, "
                    "object name : Man"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
