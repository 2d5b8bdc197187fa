#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CharacterJoint.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr float kDegrees = 180.0f / 3.14159265f;

// Builds an authored file held in memory through the real content reader; null with the
// reader's error line when the file is bad.
GameObject* Build(const nlohmann::json& document) {
  return Instantiate(std::make_shared<const Template>("joints.json", document));
}

// A figure: a kinematic shoulder 3 units up and an arm beside it hanging from it, jointed at
// the shoulder with `joint` as the joint's fields. The arm's collider hangs below its origin, as
// the game's limbs do.
nlohmann::json Figure(const nlohmann::json& joint,
                      const nlohmann::json& armBody = nlohmann::json::object()) {
  nlohmann::json arm = {{"mass", 1.0}, {"angularDrag", 0.0}};
  arm.update(armBody);
  return {{"objects",
           {{{"id", "figure"}, {"name", "Figure"}},
            {{"id", "shoulder"},
             {"name", "Shoulder"},
             {"parent", "figure"},
             {"position", {0, 3, 0}},
             {"components",
              {{{"type", "Rigidbody"}, {"fields", {{"isKinematic", true}}}},
               {{"type", "BoxCollider"}, {"fields", {{"size", {0.4, 0.2, 0.4}}}}}}}},
            {{"id", "arm"},
             {"name", "Arm"},
             {"parent", "figure"},
             {"position", {0, 3, 0}},
             {"components",
              {{{"type", "Rigidbody"}, {"fields", arm}},
               {{"type", "BoxCollider"},
                {"fields", {{"center", {0, -0.3, 0}}, {"size", {0.12, 0.6, 0.12}}}}},
               {{"type", "CharacterJoint"}, {"fields", joint}}}}}}}};
}

const nlohmann::json kToShoulder = {{"connectedBody", {{"ref", "shoulder"}}}};

Transform& Arm() {
  return Named("Arm").transform();
}
Rigidbody& ArmBody() {
  return Get<Rigidbody>("Arm");
}

// How far the arm's end of the joint has drifted from the shoulder's.
float Gap() {
  return glm::length(Arm().position() - Named("Shoulder").transform().position());
}

// The arm's turn away from hanging straight down, and about its own length.
float SwingDegrees() {
  return std::acos(std::clamp(glm::dot(Arm().up(), Vector3(0, 1, 0)), -1.0f, 1.0f)) * kDegrees;
}
float TwistDegrees() {
  const Quaternion q = Arm().rotation();
  return std::abs(2.0f * std::atan2(q.y, q.w)) * kDegrees;
}

TEST(CharacterJointTest, TheLinkedBodiesStayTogetherUnderGravityAndAPush) {
  TestEngine game;
  ASSERT_NE(Build(Figure(kToShoulder)), nullptr);
  float widest = 0.0f;
  for (int frame = 0; frame < 180; ++frame) {
    if (frame == 60) ArmBody().AddForce(Vector3(0, 2, 3), ForceMode::Impulse);
    game.Frame();
    widest = std::max(widest, Gap());
  }
  EXPECT_LT(widest, 0.05f);
  // It swung, and hangs again below the shoulder.
  EXPECT_LT(Arm().TransformPoint(Vector3(0, -0.6f, 0)).y, 2.6f);
}

struct LimitCase {
  const char* name;
  Vector3 spin;  // radians a second, about the world axes
  float (*angle)();
  float limit;
};

void PrintTo(const LimitCase& c, std::ostream* out) {
  *out << c.name;
}

class CharacterJointLimitTest : public ::testing::TestWithParam<LimitCase> {};

// Each limit about its own axis: a spin that would carry the arm round is stopped near it.
TEST_P(CharacterJointLimitTest, StopsTheTurnAtTheLimit) {
  const LimitCase& c = GetParam();
  TestEngine game;
  ASSERT_NE(Build(Figure({{"connectedBody", {{"ref", "shoulder"}}},
                          {"swing1Limit", 30},
                          {"swing2Limit", 60},
                          {"twistLimit", 20}},
                         {{"useGravity", false}})),
            nullptr);
  game.Frame();
  ArmBody().angularVelocity(c.spin);
  float widest = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {
    game.Frame();
    widest = std::max(widest, c.angle());
  }
  EXPECT_LT(widest, c.limit + 5.0f);
  EXPECT_GT(widest, c.limit - 8.0f) << "the turn reaches the limit";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CharacterJointLimitTest,
    ::testing::Values(LimitCase{"Swing1AboutTheSwingAxis", {4, 0, 0}, SwingDegrees, 30},
                      LimitCase{"Swing2AcrossBoth", {0, 0, 4}, SwingDegrees, 60},
                      LimitCase{"TwistAboutTheLimb", {0, 4, 0}, TwistDegrees, 20}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterJointTest, LinkedBodiesPassThroughEachOtherAndTouchEverythingElse) {
  TestEngine game;
  // Three overlapping free boxes out of gravity's reach: the middle one is linked to the left.
  const auto box = [](const char* id, float x, const nlohmann::json& extra) {
    nlohmann::json components = {{{"type", "Rigidbody"}, {"fields", {{"useGravity", false}}}},
                                 {{"type", "BoxCollider"}, {"fields", {{"size", {1, 1, 1}}}}}};
    for (const auto& component : extra) components.push_back(component);
    return nlohmann::json{{"id", id},
                          {"name", id},
                          {"parent", "figure"},
                          {"position", {x, 0, 0}},
                          {"components", components}};
  };
  ASSERT_NE(Build({{"objects",
                    {{{"id", "figure"}},
                     box("Left", 0, nlohmann::json::array()),
                     box("Middle", 0.8f,
                         {{{"type", "CharacterJoint"},
                           {"fields", {{"connectedBody", {{"ref", "Left"}}}}}}}),
                     box("Right", 1.6f, nlohmann::json::array())}}}),
            nullptr);
  auto& heard = Named("Middle").AddComponent<ContactRecorder>();
  game.RunFor(0.5);
  EXPECT_EQ(heard.collisions, std::vector<std::string>{"Right"});
}

struct GoingCase {
  const char* name;
  const char* object;  // what goes
  bool destroyed;      // or is deactivated for a while
};

void PrintTo(const GoingCase& c, std::ostream* out) {
  *out << c.name;
}

class CharacterJointLifetimeTest : public ::testing::TestWithParam<GoingCase> {};

// Whatever goes, the arm left behind falls free; a body that comes back is held again.
TEST_P(CharacterJointLifetimeTest, TheJointGoesWithItsBodies) {
  const GoingCase& c = GetParam();
  TestEngine game;
  LogCapture log;
  ASSERT_NE(Build(Figure(kToShoulder)), nullptr);
  game.RunFor(0.2);
  GameObject& going = Named(c.object);
  if (c.destroyed) {
    Destroy(going);
    game.RunFor(1.0);
    if (std::string(c.object) != "Figure") {
      EXPECT_LT(Arm().position().y, 1.0f) << "the arm fell away";
    }
    return;
  }
  going.SetActive(false);
  game.RunFor(0.3);
  EXPECT_GT(Gap(), 0.2f) << "no joint while a body is away";
  going.SetActive(true);
  game.RunFor(1.0);
  EXPECT_LT(Gap(), 0.05f) << "held again once it is back";
  EXPECT_TRUE(log.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, CharacterJointLifetimeTest,
                         ::testing::Values(GoingCase{"ConnectedBodyDestroyed", "Shoulder", true},
                                           GoingCase{"WholeFigureDestroyed", "Figure", true},
                                           GoingCase{"ConnectedBodyAwhile", "Shoulder", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CharacterJointTest, DestroyingTheJointAloneLetsTheArmFall) {
  TestEngine game;
  ASSERT_NE(Build(Figure(kToShoulder)), nullptr);
  game.RunFor(0.2);
  Destroy(Get<CharacterJoint>("Arm"));
  game.RunFor(1.0);
  EXPECT_GT(Gap(), 2.0f);
}

// Posed past its limits while both bodies follow their transforms, the arm is free of the joint;
// simulated, it is brought back within them, and stays held across further switches.
TEST(CharacterJointTest, ActsOnceEitherBodyIsSimulatedAndHoldsAcrossTheSwitch) {
  TestEngine game;
  ASSERT_NE(Build(Figure({{"connectedBody", {{"ref", "shoulder"}}}, {"swing1Limit", 30}},
                         {{"isKinematic", true}})),
            nullptr);
  Arm().localRotation(Euler(90, 0, 0));
  game.RunFor(0.5);
  EXPECT_NEAR(SwingDegrees(), 90.0f, 0.1f);
  for (int round = 0; round < 2; ++round) {
    ArmBody().isKinematic(false);
    game.RunFor(1.0);
    EXPECT_LT(SwingDegrees(), 35.0f) << round;
    EXPECT_LT(Gap(), 0.05f) << round;
    ArmBody().isKinematic(true);
    Arm().localRotation(Euler(90, 0, 0));
    game.RunFor(0.2);
  }
}

// A shoulder with no collider touches nothing and only follows its transform, as a rag doll's
// hips do in a car; the joint still holds the arm to it once the arm is simulated, and the arm
// goes where the shoulder is carried.
TEST(CharacterJointTest, AShoulderWithNoColliderHoldsTheArmOnceItIsSimulated) {
  TestEngine game;
  nlohmann::json figure = Figure(kToShoulder, {{"isKinematic", true}});
  nlohmann::json& shoulderParts = figure["objects"][1]["components"];
  shoulderParts.erase(shoulderParts.begin() + 1);
  ASSERT_NE(Build(figure), nullptr);
  game.RunFor(0.2);
  ArmBody().isKinematic(false);
  game.RunFor(1.0);
  EXPECT_LT(Gap(), 0.05f);
  Named("Shoulder").transform().position(Vector3(0.5f, 3.0f, 0.0f));
  game.RunFor(1.0);
  EXPECT_LT(Gap(), 0.05f);
}

struct BadJoint {
  const char* name;
  nlohmann::json fields;
  std::string error;
};

void PrintTo(const BadJoint& c, std::ostream* out) {
  *out << c.name;
}

class BadCharacterJointTest : public ::testing::TestWithParam<BadJoint> {};

TEST_P(BadCharacterJointTest, IsReportedWhereItIsWritten) {
  TestEngine game;
  LogCapture log;
  nlohmann::json document = Figure(GetParam().fields);
  // A second figure, for a body that belongs to someone else.
  document["objects"].push_back(
      {{"id", "stranger"}, {"name", "Stranger"}, {"components", {{{"type", "Rigidbody"}}}}});
  EXPECT_EQ(Build(document), nullptr);
  EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().error});
}

constexpr const char* kPlace = "CONTENT ERROR -> joints.json /objects/2/components/2/fields";

INSTANTIATE_TEST_SUITE_P(
    Table, BadCharacterJointTest,
    ::testing::Values(
        BadJoint{"NoConnectedBody",
                 {{"swing1Limit", 30}},
                 std::string(kPlace) +
                     "/connectedBody: expected a connected body: { \"ref\": \"<id of an object "
                     "with a Rigidbody>\" }"},
        BadJoint{"ItsOwnBody",
                 {{"connectedBody", {{"ref", "arm"}}}},
                 std::string(kPlace) +
                     "/connectedBody: expected the body of another object than the joint's own"},
        BadJoint{"AnotherFiguresBody",
                 {{"connectedBody", {{"ref", "stranger"}}}},
                 std::string(kPlace) +
                     "/connectedBody: expected a body under the same root object as the joint"},
        BadJoint{"NoTwistAxis",
                 {{"connectedBody", {{"ref", "shoulder"}}}, {"axis", {0, 0, 0}}},
                 std::string(kPlace) + "/axis: expected a direction other than [0, 0, 0]"},
        BadJoint{"SwingAxisAlongTheTwist",
                 {{"connectedBody", {{"ref", "shoulder"}}}, {"swingAxis", {0, -2, 0}}},
                 std::string(kPlace) + "/swingAxis: expected a direction across the twist axis"},
        BadJoint{"NegativeLimit",
                 {{"connectedBody", {{"ref", "shoulder"}}}, {"twistLimit", -1}},
                 std::string(kPlace) + "/twistLimit: expected a limit from 0 to 170 degrees"},
        BadJoint{"LimitPastTheWidest",
                 {{"connectedBody", {{"ref", "shoulder"}}}, {"swing2Limit", 171}},
                 std::string(kPlace) + "/swing2Limit: expected a limit from 0 to 170 degrees"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadCharacterJointTest, AJointWithoutABodyOfItsOwnIsReported) {
  TestEngine game;
  LogCapture log;
  EXPECT_EQ(Build({{"objects",
                    {{{"id", "shoulder"}, {"components", {{{"type", "Rigidbody"}}}}},
                     {{"id", "arm"},
                      {"parent", "shoulder"},
                      {"components", {{{"type", "CharacterJoint"}, {"fields", kToShoulder}}}}}}}}),
            nullptr);
  EXPECT_EQ(log.lines(),
            std::vector<std::string>{"CONTENT ERROR -> joints.json /objects/1/components/0/fields: "
                                     "expected a Rigidbody on the joint's own object"});
}

// Joints made in code meet the same rules when they first try to link, and say so once.
TEST(BadCharacterJointTest, AJointMadeInCodeThatCannotLinkIsLoggedOnce) {
  TestEngine game;
  LogCapture log;
  ASSERT_NE(Build(Figure(kToShoulder)), nullptr);
  GameObject::Create("Stranger").AddComponent<Rigidbody>();
  auto& joint = Named("Shoulder").AddComponent<CharacterJoint>();
  game.RunFor(0.2);
  joint.connectedBody(&Get<Rigidbody>("Stranger"));
  game.RunFor(0.2);
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{
                "PHYSICS ERROR -> CharacterJoint on Shoulder: connectedBody: expected a connected "
                "body: { \"ref\": \"<id of an object with a Rigidbody>\" }",
                "PHYSICS ERROR -> CharacterJoint on Shoulder: connectedBody: expected a body under "
                "the same root object as the joint"}));
}

}  // namespace
}  // namespace engine::testing
