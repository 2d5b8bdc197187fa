#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <string_view>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/run/StartGame.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

// The character's body parts by their path under it, as its animation names them.
constexpr const char* kParts[] = {
    "Hips",      "Hips/Spine", "Hips/Spine/Head", "Hips/Spine/ArmL", "Hips/Spine/ArmR",
    "Hips/LegL", "Hips/LegR"};

// The character of the real main scene, riding in the driving car and standing up to throw,
// the way a bullet finds it.
class PlayerRagDollTest : public testing::MainSceneRun {
 protected:
  PlayerRagDollTest() {
    Singleton<StartGame>::Instance().RunGame();
    game.RunFor(1.5);
    Get<PlayerAnimatorController>("Player").PreThrow();
    game.RunFor(0.4);
  }

  // A part of the player's own body, not a gunman's of the same build.
  static engine::Transform& Part(std::string_view path) {
    engine::Transform* part = &Named("Player").transform();
    for (std::size_t start = 0; part && start <= path.size();) {
      const std::size_t end = std::min(path.find('/', start), path.size());
      part = part->Find(path.substr(start, end - start));
      start = end + 1;
    }
    EXPECT_NE(part, nullptr) << path;
    return *part;
  }

  // Where each part's joint lies in the part it hangs from.
  static std::vector<engine::Vector3> Anchors() {
    std::vector<engine::Vector3> anchors;
    for (const char* name : kParts) {
      const engine::Transform& part = Part(name);
      const auto* joint = part.gameObject().GetComponent<engine::CharacterJoint>();
      if (!joint) continue;
      anchors.push_back(joint->connectedBody()->transform().InverseTransformPoint(
          part.TransformPoint(joint->anchor())));
    }
    return anchors;
  }

  // The hips in the car's own frame.
  static engine::Vector3 HipsInCar() {
    return Named("PlayerCar").transform().InverseTransformPoint(Part("Hips").position());
  }
};

TEST_F(PlayerRagDollTest, ShotInTheDrivingCarTheBodyFallsAsOneInTheCar) {
  const std::vector<engine::Vector3> before = Anchors();
  ASSERT_EQ(before.size(), 6u);
  const engine::Vector3 upright = Part("Hips/Spine").up();
  const float carSpeed = Get<engine::Rigidbody>("CarBody").velocity().x;
  ASSERT_GT(carSpeed, 20.0f);
  Get<PlayerAnimatorController>("Player").KillPLayer();
  // The shot knocks the body forward a little on top of the car's speed.
  for (const char* name : kParts) {
    const float along = Part(name).gameObject().GetComponent<engine::Rigidbody>()->velocity().x;
    EXPECT_GT(along, carSpeed - 0.5f) << name << " goes on with the car";
    EXPECT_LT(along, carSpeed + 8.0f) << name << " is knocked, not thrown";
  }
  game.RunFor(0.9);
  EXPECT_FALSE(Singleton<UIController>::Instance().LEVEL_COMPLETE()) << "still no restart screen";
  const engine::Vector3 hips = HipsInCar();
  EXPECT_LT(std::abs(hips.x), 2.2f) << "in the car, not left on the road";
  EXPECT_LT(std::abs(hips.z), 1.0f);
  EXPECT_GT(glm::degrees(std::acos(glm::dot(Part("Hips/Spine").up(), upright))), 30.0f)
      << "it has slumped";
  const std::vector<engine::Vector3> after = Anchors();
  for (std::size_t i = 0; i < before.size(); ++i)
    // Thrown against the windscreen a joint may give a little, never come apart.
    EXPECT_LT(glm::length(after[i] - before[i]), 0.15f) << "joint " << i;
}

}  // namespace
}  // namespace game
