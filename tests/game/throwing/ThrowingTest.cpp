#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/flow/StartGame.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/DynamiteBox.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

// The first level of the real main scene (five sticks, three kills), a run started and the
// character seated; throws go through the aiming area with a finger.
class ThrowingTest : public testing::MainSceneRun {
 protected:
  ThrowingTest() {
    Tap("PlayButton");
    game.RunFor(1.0);
  }

  // A finger presses the aiming area, drags to `to` and lets go there.
  void Throw(const engine::Vector2& to, int dragFrames = 3) {
    const engine::Vector2 from = AreaCentre();
    engine::InputInjector::TouchDown(2, from);
    game.Frame();
    for (int i = 1; i <= dragFrames; ++i) {
      engine::InputInjector::TouchMove(2, from + (to - from) * (float(i) / dragFrames));
      game.Frame();
    }
    engine::InputInjector::TouchUp(2, to);
    game.Frame();
  }
  static engine::Vector2 AreaCentre() {
    return engine::RectTransform::Of(Named("AimArea")).PixelAdjustedRect().center();
  }
  static DynamiteBox& Box() { return Get<DynamiteBox>("DynamiteBox"); }
  static std::string Count() { return Get<engine::Text>("DynamiteCount").text(); }
  static std::string Warning() { return Get<engine::Text>("DynamiteWarning").text(); }
  static int VisibleIcons() {
    int visible = 0;
    for (int i = 0; i < 17; ++i)
      visible += Named("DynamiteIcon" + std::to_string(i)).activeSelf() ? 1 : 0;
    return visible;
  }
  static std::vector<Dynamite*> Sticks() { return engine::FindObjectsOfType<Dynamite>(); }
};

TEST_F(ThrowingTest, TheBoxCountsThePressesAndTheNumberTheReleases) {
  EXPECT_EQ(Count(), "5");
  EXPECT_EQ(VisibleIcons(), 4);
  EXPECT_EQ(Get<engine::CanvasGroup>("DynamiteWarning").alpha(), 0.0f);

  engine::InputInjector::TouchDown(2, AreaCentre());
  game.Frame();
  EXPECT_EQ(VisibleIcons(), 4) << "the first stick's icon was never shown";
  EXPECT_EQ(Count(), "5") << "the number on the release";
  ASSERT_EQ(Sticks().size(), 1u);
  EXPECT_TRUE(Sticks().front()->transform().IsChildOf(Named("Hand").transform()));
  engine::InputInjector::TouchUp(2, AreaCentre());
  game.Frame();
  EXPECT_EQ(Count(), "4");
  EXPECT_EQ(Sticks().front()->transform().parent(), nullptr) << "released into the world";

  engine::InputInjector::TouchDown(2, AreaCentre());
  game.Frame();
  EXPECT_EQ(VisibleIcons(), 3) << "the icon goes on the press";
  engine::InputInjector::TouchUp(2, AreaCentre());
  game.Frame();
  EXPECT_EQ(Count(), "3");
  EXPECT_EQ(Warning(), "3 DYNAMITES LEFT!");
  game.RunFor(0.5);
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("DynamiteWarning").alpha(), 1.0f);
  EXPECT_FALSE(Box().DynamiteIsDone());
  Throw(AreaCentre());
  Throw(AreaCentre());
  EXPECT_FALSE(Box().DynamiteIsDone());
  Throw(AreaCentre());
  EXPECT_EQ(Count(), "0");
  EXPECT_TRUE(Box().DynamiteIsDone());
  EXPECT_EQ(VisibleIcons(), 0);
}

TEST_F(ThrowingTest, AnOrdinaryThrowLeavesAtATenthOfItsSpeedAlongTheRoad) {
  Box().GenerateDynamite();
  Dynamite& stick = *Sticks().front();
  const engine::Vector3 direction(0.6f, 0.0f, 0.8f);
  Box().ThrowDynamite(direction, engine::Vector3(0.0f), false);
  const engine::Vector3 velocity = stick.gameObject().GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(velocity.x, 1.0f, 1e-4f);
  EXPECT_NEAR(velocity.y, 2.5f, 1e-4f);
  EXPECT_NEAR(velocity.z, 8.0f, 1e-4f);
}

TEST_F(ThrowingTest, AThrownStickExplodesOnTheRoadAndIsGoneTwoSecondsLater) {
  Throw(AreaCentre());
  ASSERT_EQ(Sticks().size(), 1u);
  const engine::Ref<Dynamite> stick(*Sticks().front());
  game.RunFor(1.5);
  ASSERT_TRUE(stick);
  EXPECT_TRUE(stick->exploded());
  game.RunFor(2.0);
  EXPECT_FALSE(stick);
}

TEST_F(ThrowingTest, TheLastStickShortOfTheKillCountLosesTheLevel) {
  for (int i = 0; i < 5; ++i) Throw(AreaCentre());
  EXPECT_TRUE(Box().DynamiteIsDone());
  game.RunFor(2.0);
  EXPECT_TRUE(Singleton<UIController>::Instance().LEVEL_COMPLETE());
  EXPECT_FALSE(Named("WinScreen").activeSelf());
}

TEST_F(ThrowingTest, AStickThatCatchesAnEnemyCarKillsItOnce) {
  game.RunFor(4.0);
  std::vector<EnemyCar*> cars = engine::FindObjectsOfType<EnemyCar>();
  ASSERT_FALSE(cars.empty()) << "the road has laid pieces and spawned a chaser";
  EnemyCar& car = *cars.front();
  Box().GenerateDynamite();
  Dynamite& stick = *Sticks().front();
  stick.transform().SetParent(nullptr);
  stick.transform().position(car.transform().position() + engine::Vector3(0, 0.5f, 0));
  stick.Explode();
  EXPECT_TRUE(car.destroyed);
  EXPECT_EQ(Singleton<EnemyController>::Instance().killedenemysCount, 1);
  stick.Explode();
  EXPECT_EQ(Singleton<EnemyController>::Instance().killedenemysCount, 1) << "counted once";
}

TEST_F(ThrowingTest, DeathWithAStickInTheHandDestroysItAndTheReleaseThrowsNothing) {
  engine::InputInjector::TouchDown(2, AreaCentre());
  game.Frame();
  ASSERT_EQ(Sticks().size(), 1u);
  Get<PlayerAnimatorController>("Player").KillPLayer();
  game.Frame();
  EXPECT_TRUE(Sticks().empty());
  engine::InputInjector::TouchUp(2, AreaCentre());
  game.Frame();
  EXPECT_EQ(Count(), "5") << "a release after death throws nothing";
}

}  // namespace
}  // namespace game
