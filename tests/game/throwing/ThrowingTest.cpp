/*
 * Plays the dynamite throw in the main scene, from the finger on the aiming area to the blast and
 * its effect on cars, obstacles, camera and level result. A press takes a stick from the box into
 * the hand, and the release throws it and refreshes the number shown. Tests of aiming and counting
 * go through touches. Tests of blasts often skip the flight: they call GenerateDynamite, take the
 * stick out of the hand, place it at the target and call Explode, so a hit does not depend on aim.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/CameraNoise.h"
#include "engine/camera/CameraZoom.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/flow/LevelConfiguration.h"
#include "game/flow/LevelManager.h"
#include "game/run/StartGame.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/DynamiteBox.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "game/world/Obstacle.h"
#include "tests/game/MainSceneRun.h"
#include "tests/game/ui/UIControllerTestSupport.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

// The first level of the real main scene (five sticks, three kills), a run started and the
// character seated; throws go through the aiming area with a finger.
class ThrowingTest : public testing::MainSceneRun {
 protected:
  ThrowingTest() { StartTheRun(); }

  // A finger presses the aiming area, drags to `to` and lets go there.
  void Throw(const engine::Vector2& to, int dragFrames = 3) {
    const engine::Vector2 from = AreaCentre();
    engine::InputInjector::TouchDown(2, from);
    game.Frame();
    // With three drag frames the finger stands at 1/3, 2/3 and the whole of the way. A `to` equal
    // to the centre gives a press that does not move.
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
    // Looks at 17 icons, more than the level's five sticks, so an icon left on by mistake is
    // counted as well.
    for (int i = 0; i < 17; ++i)
      visible += Named("DynamiteIcon" + std::to_string(i)).activeSelf() ? 1 : 0;
    return visible;
  }
  // Covers the stick in the hand and those thrown but not yet destroyed. The tests take front() as
  // the oldest and back() as the newest.
  static std::vector<Dynamite*> Sticks() { return engine::FindObjectsOfType<Dynamite>(); }
};

// Icons and number run out of step: with five sticks there are four icons, the first press hides
// none and the second leaves three. The number stays at 5 during the first press and drops to 4 on
// its release.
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
  // The count goes from 3 to 1 here, so the box is not done yet; the throw after these two takes
  // the last stick.
  Throw(AreaCentre());
  Throw(AreaCentre());
  EXPECT_FALSE(Box().DynamiteIsDone());
  Throw(AreaCentre());
  EXPECT_EQ(Count(), "0");
  EXPECT_TRUE(Box().DynamiteIsDone());
  EXPECT_EQ(VisibleIcons(), 0);
}

TEST_F(ThrowingTest, AnEmptyBoxShowsNoneLeftWhateverIsPressed) {
  LevelManager& levels = Singleton<LevelManager>::Instance();
  // A copy, so the configuration object it came from keeps its own stick count. The box picks up
  // the replacement when it is reset.
  auto none = std::make_shared<LevelConfiguration>(levels.GetLastLevelConfiguration());
  none->maxDynamitsCount = 0;
  levels.currentStage->levelConfigs[levels.currentLevelIndex] = none;
  Box().ResetDynamiteBox();
  EXPECT_EQ(Count(), "0");
  EXPECT_EQ(Warning(), "0 DYNAMITES LEFT!");
  EXPECT_EQ(VisibleIcons(), 0);
  EXPECT_TRUE(Box().DynamiteIsDone());
  // The number must stop at 0 and not go negative, although both presses still hand out a stick.
  for (int press = 1; press <= 2; ++press) {
    Throw(AreaCentre());
    EXPECT_EQ(Count(), "0") << "after press " << press;
    EXPECT_EQ(Warning(), "0 DYNAMITES LEFT!");
    EXPECT_TRUE(Box().DynamiteIsDone());
  }
  EXPECT_EQ(Sticks().size(), 2u) << "the box never refuses a stick";
}

// A press and release with no drag between, as the run's first touch and after a throw that was
// dragged elsewhere: the stick leaves along the camera ray through the finger.
TEST_F(ThrowingTest, ATapThrowsAlongTheRayThroughTheFinger) {
  const engine::Vector2 tap = AreaCentre() + engine::Vector2(120.0f, -80.0f);
  // The second round would expose an aim kept from the previous drag, as that one ended at a
  // different point.
  for (const bool afterADrag : {false, true}) {
    SCOPED_TRACE(afterADrag ? "after a drag elsewhere" : "the first touch");
    if (afterADrag) Throw(AreaCentre() + engine::Vector2(-200.0f, 250.0f));
    engine::InputInjector::TouchDown(2, tap);
    game.Frame();
    // The release reads the camera where the last frame left it.
    const engine::Vector3 ray =
        engine::Camera::main()->ScreenPointToRay(engine::Vector3(tap, 0.0f)).direction;
    engine::InputInjector::TouchUp(2, tap);
    game.Frame();
    const engine::Vector3 velocity =
        Sticks().back()->gameObject().GetComponent<engine::Rigidbody>()->velocity();
    // An ordinary throw leaves at (0.1, d.y + 0.25, d.z) times the stick's speed.
    const float speed = velocity.x / 0.1f;
    // Solves the throw formula for the direction. With a speed of 20 and a ray y of -0.2 the stick
    // gets 20 * 0.05 = 1, and 1 / 20 - 0.25 gives -0.2 again.
    EXPECT_NEAR(velocity.y / speed - 0.25f, ray.y, 1e-3f);
    EXPECT_NEAR(velocity.z / speed, ray.z, 1e-3f);
  }
}

TEST_F(ThrowingTest, AnOrdinaryThrowLeavesAtATenthOfItsSpeedAlongTheRoad) {
  Box().GenerateDynamite();
  Dynamite& stick = *Sticks().front();
  // The x of 0.6 must not show in the result: the velocity is (0.1, 0 + 0.25, 0.8) times the
  // speed. The false flag below selects the ordinary throw.
  const engine::Vector3 direction(0.6f, 0.0f, 0.8f);
  Box().ThrowDynamite(direction, engine::Vector3(0.0f), false);
  const engine::Vector3 velocity = stick.gameObject().GetComponent<engine::Rigidbody>()->velocity();
  const float speed = stick.launchSpeed();
  EXPECT_NEAR(velocity.x, 0.1f * speed, 1e-4f);
  EXPECT_NEAR(velocity.y, 0.25f * speed, 1e-4f);
  EXPECT_NEAR(velocity.z, 0.8f * speed, 1e-4f);
}

TEST_F(ThrowingTest, AThrownStickExplodesOnTheRoadAndIsGoneTwoSecondsLater) {
  Throw(AreaCentre());
  ASSERT_EQ(Sticks().size(), 1u);
  // A Ref turns false once its object is destroyed, which the last check needs; a plain pointer
  // would dangle.
  const engine::Ref<Dynamite> stick(*Sticks().front());
  game.RunFor(1.5);
  ASSERT_TRUE(stick);
  EXPECT_TRUE(stick->exploded());
  game.RunFor(2.0);
  EXPECT_FALSE(stick);
}

TEST_F(ThrowingTest, TheLastStickShortOfTheKillCountLosesTheLevel) {
  // Five throws at the centre use up the box without reaching three kills. LEVEL_COMPLETE is true
  // for a win as well, so the win screen must also be seen to be closed.
  for (int i = 0; i < 5; ++i) Throw(AreaCentre());
  EXPECT_TRUE(Box().DynamiteIsDone());
  game.RunFor(2.0);
  EXPECT_TRUE(Singleton<UIController>::Instance().LEVEL_COMPLETE());
  EXPECT_FALSE(Named("WinScreen").activeSelf());
}

TEST_F(ThrowingTest, AStickThatCatchesAnEnemyCarKillsItOnce) {
  // Time for the road to spawn a chaser; the assertion below stops the test if none has come.
  game.RunFor(4.0);
  std::vector<EnemyCar*> cars = engine::FindObjectsOfType<EnemyCar>();
  ASSERT_FALSE(cars.empty()) << "the road has laid pieces and spawned a chaser";
  EnemyCar& car = *cars.front();
  Box().GenerateDynamite();
  Dynamite& stick = *Sticks().front();
  // Taken out of the hand first, so that the stick no longer moves with the character.
  stick.transform().SetParent(nullptr);
  stick.transform().position(car.transform().position() + engine::Vector3(0, 0.5f, 0));
  stick.Explode();
  game.RunFor(0.05);
  EXPECT_FLOAT_EQ(Get<engine::CameraNoise>("GameplayCamera").amplitudeGain(), 1.2f)
      << "the blast shakes the camera";
  EXPECT_TRUE(car.destroyed);
  EXPECT_EQ(Singleton<EnemyController>::Instance().killedenemysCount, 1);
  // A second blast of the same stick must leave the count at 1.
  stick.Explode();
  EXPECT_EQ(Singleton<EnemyController>::Instance().killedenemysCount, 1) << "counted once";
}

TEST_F(ThrowingTest, AFingerOverTheSkyRestsTheHitMarkAndTheReleaseGlidesItBack) {
  // Near the top of the aiming area the finger's ray points above the horizon.
  const engine::Rect area = engine::RectTransform::Of(Named("AimArea")).PixelAdjustedRect();
  // Guards the setup: 20 units below the top edge the ray must point upwards, or the finger would
  // not be over the sky at all.
  const engine::Vector2 finger(area.x + area.width / 2, area.max().y - 20.0f);
  ASSERT_GT(engine::Camera::main()->ScreenPointToRay(engine::Vector3(finger, 0.0f)).direction.y,
            0.0f);
  engine::Transform& mark = Named("HitMark").transform();
  // In the local frame of the mark's parent, as are the positions compared with it.
  const engine::Vector3 rest(-6.8f, -1.5f, 5.0f);

  engine::InputInjector::TouchDown(2, AreaCentre());
  game.Frame();
  game.Frame();
  EXPECT_FALSE(engine::ApproximatelyEqual(mark.localPosition(), rest)) << "on the road";
  engine::InputInjector::TouchMove(2, finger);
  game.Frame();
  EXPECT_TRUE(engine::ApproximatelyEqual(mark.localPosition(), rest)) << "a miss rests it at once";

  engine::InputInjector::TouchMove(2, AreaCentre());
  game.Frame();
  const engine::Vector3 onRoad = mark.localPosition();
  engine::InputInjector::TouchUp(2, AreaCentre());
  game.Frame();
  // At 20 units a second a distance of 30 takes 1.5 s, so 15 remain after half of that. The
  // tolerance of 1 covers the frame of the release; the second wait goes well past the end.
  const float distance = glm::distance(onRoad, rest);
  ASSERT_GT(distance, 1.0f);
  game.RunFor(0.5 * distance / 20.0);
  EXPECT_NEAR(glm::distance(mark.localPosition(), rest), distance / 2.0f, 1.0f)
      << "20 units a second of game time";
  game.RunFor(distance / 20.0);
  EXPECT_TRUE(engine::ApproximatelyEqual(mark.localPosition(), rest));
}

// The hit mark as the finger holds over a road point `behind` the player's car.
struct MarkSeen {
  engine::Color color;
  float facing;  // how squarely the sprite faces the camera: 1 face on, 0 edge on
};

TEST_F(ThrowingTest, TheHitMarkFacesTheCameraAndDimsBeyondTheSticksReach) {
  const engine::Camera& camera = *engine::Camera::main();
  const engine::SpriteRenderer& sprite = Get<engine::SpriteRenderer>("HitMarkSprite");
  // Read before the first press, as the reference that both holds are compared with.
  const engine::Color normal = sprite.color();
  // Finds the screen point of a road position behind the car, along negative x, and holds a finger
  // there for three frames. The colour and facing are copied while the finger is still down, since
  // the release sends the mark back. The 1.5 s afterwards let it settle before the next hold.
  const auto holdOver = [&](float behind) {
    const engine::Vector3 road =
        Named("PlayerCar").transform().position() + engine::Vector3(-behind, 0.0f, 0.0f);
    const engine::Vector3 screen = camera.WorldToScreenPoint(road);
    engine::InputInjector::TouchDown(2, {screen.x, screen.y});
    for (int frame = 0; frame < 3; ++frame) game.Frame();
    // The absolute value accepts a sprite turned with either side to the camera.
    const MarkSeen seen{sprite.color(), std::abs(glm::dot(sprite.transform().forward(),
                                                          camera.transform().forward()))};
    engine::InputInjector::TouchUp(2, {screen.x, screen.y});
    game.RunFor(1.5);
    return seen;
  };
  // The reach lies somewhere between the two distances: 12 units must leave the alpha alone, and
  // 70 must more than halve it.
  const MarkSeen near = holdOver(12.0f);
  EXPECT_GT(near.facing, 0.5f) << "not edge on to the view down the road";
  EXPECT_FLOAT_EQ(near.color.a, normal.a) << "within reach";
  const MarkSeen far = holdOver(70.0f);
  EXPECT_GT(far.facing, 0.5f);
  EXPECT_LT(far.color.a, 0.5f * normal.a) << "beyond reach the mark dims";
  EXPECT_FLOAT_EQ(far.color.r, normal.r) << "it only dims, it keeps its colour";
}

TEST_F(ThrowingTest, AThrowAtAnObstacleStagesTwoFakeCarsAndFadesTheHud) {
  // Leaves out the ordinary chasers, which the road may spawn at the same time.
  const auto fakes = [] {
    std::vector<EnemyCar*> found;
    for (EnemyCar* car : engine::FindObjectsOfType<EnemyCar>())
      if (car->fakeEnemy) found.push_back(car);
    return found;
  };
  Box().GenerateDynamite();
  // The expected -30 below is -1.5 * 20, which relies on the car driving at z = 0.
  const engine::Vector3 obstacle =
      Named("PlayerCar").transform().position() + engine::Vector3(-50.0f, 3.0f, 20.0f);
  // With the flag set the stick is steered to the given point, so the direction is left at zero.
  Box().ThrowDynamite(engine::Vector3(0.0f), obstacle, true);
  ASSERT_EQ(fakes().size(), 1u);
  const engine::Vector3 first = fakes().front()->transform().position();
  EXPECT_NEAR(first.x, obstacle.x, 10.0f);
  EXPECT_FLOAT_EQ(first.z, -30.0f) << "-1.5 times the obstacle's z, before it swerves in";
  game.RunFor(0.45);
  EXPECT_EQ(fakes().size(), 1u);
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("HUD").alpha(), 0.0f) << "faded out in 0.1 s";
  game.RunFor(0.1);
  ASSERT_EQ(fakes().size(), 2u) << "the second comes 0.5 s after the throw";
  EXPECT_NEAR(fakes().back()->transform().position().x, first.x, 10.0f);
  // The point is about 54 units from the car, the length of (-50, 3, 20), so at a unit a step the
  // flight takes about that many steps. By now 1.15 s have passed since the throw.
  game.RunFor(0.6);
  const Dynamite& stick = *Sticks().front();
  EXPECT_LT(glm::distance(stick.transform().position(), obstacle), 1.0f)
      << "steered straight, a unit a physics step";
  EXPECT_FALSE(stick.exploded()) << "it never sank to the road on the way";
}

TEST_F(ThrowingTest, ABlastThatCatchesAnObstacleZoomsInAndBackThreeSecondsLater) {
  // Placed 80 units behind the car, so that there is an obstacle to hit without waiting for the
  // road to lay one.
  engine::GameObject* piece = engine::Instantiate(
      ui_test::ContentTemplate("templates/road/barrels.json"),
      Named("PlayerCar").transform().position() + engine::Vector3(-80.0f, 0.0f, 0.0f),
      engine::Quaternions::identity);
  ASSERT_NE(piece, nullptr);
  Obstacle& obstacle = *piece->GetComponentInChildren<Obstacle>();
  const engine::VirtualCamera& lens = Get<engine::VirtualCamera>("GameplayCamera");
  const float resting = lens.fieldOfView();
  // With a resting view of 60 the zoom could not be told from no zoom.
  ASSERT_NE(resting, 60.0f);
  Box().GenerateDynamite();
  Dynamite& stick = *Sticks().front();
  stick.transform().SetParent(nullptr);
  stick.transform().position(obstacle.transform().position() + engine::Vector3(0, 1, 0));
  // Half speed separates the two clocks: the view is still 60 after 2.9 s and widening at 3.1 s of
  // real time. A wait in game time would last 6 s.
  engine::Time::timeScale(0.5f);
  stick.Explode();
  EXPECT_TRUE(obstacle.triggered);
  EXPECT_FALSE(Get<engine::CameraZoom>("GameplayCamera").enabled());
  game.RunFor(1.0);  // half a second of game time
  EXPECT_FLOAT_EQ(lens.fieldOfView(), 60.0f);
  game.RunFor(1.9);
  EXPECT_FLOAT_EQ(lens.fieldOfView(), 60.0f) << "the zoom-out waits 3 s of real time";
  game.RunFor(0.2);
  EXPECT_GT(lens.fieldOfView(), 60.0f);
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(lens.fieldOfView(), resting);
  game.RunFor(1.0);
  EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("HUD").alpha(), 1.0f) << "the HUD fades back in";
}

TEST_F(ThrowingTest, TheLastStickThatCompletesTheKillCountWinsInsteadOfLosing) {
  for (int i = 0; i < 4; ++i) Throw(AreaCentre());
  game.RunFor(4.0);
  std::vector<EnemyCar*> cars = engine::FindObjectsOfType<EnemyCar>();
  ASSERT_FALSE(cars.empty());
  EnemyController& enemies = Singleton<EnemyController>::Instance();
  // Set after the four throws have played out, so whatever they hit does not affect the count.
  enemies.killedenemysCount = 2;  // one short of the level's three
  Box().GenerateDynamite();
  EXPECT_TRUE(Box().DynamiteIsDone()) << "the fifth and last stick";
  Dynamite& stick = *Sticks().back();
  stick.transform().SetParent(nullptr);
  stick.transform().position(cars.front()->transform().position() + engine::Vector3(0, 0.5f, 0));
  stick.Explode();
  game.RunFor(1.5);
  // Both screens are checked because the last stick being used up also meets the condition for
  // losing; the win must come alone.
  EXPECT_TRUE(Named("WinScreen").activeSelf());
  EXPECT_FALSE(Named("RestartScreen").activeSelf());
}

TEST_F(ThrowingTest, ASecondFingerTakesAnotherStickAndTheFirstStaysInTheHand) {
  engine::InputInjector::TouchDown(2, AreaCentre());
  game.Frame();
  // The box throws the stick it gave out last. The first finger's stick is replaced as the current
  // one by this press, so it stays in the hand even when that finger lets go.
  engine::InputInjector::TouchDown(3, AreaCentre() + engine::Vector2(30.0f, 0.0f));
  game.Frame();
  std::vector<Dynamite*> sticks = Sticks();
  ASSERT_EQ(sticks.size(), 2u);
  const engine::Ref<Dynamite> first(*sticks[0]);
  const engine::Ref<Dynamite> second(*sticks[1]);
  // The second finger lets go first and throws the second stick. The release of the first finger
  // then has nothing to throw, yet both presses have been counted: 5 - 2 = 3.
  engine::InputInjector::TouchUp(3, AreaCentre());
  game.Frame();
  engine::InputInjector::TouchUp(2, AreaCentre());
  game.Frame();
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->transform().IsChildOf(Named("Hand").transform())) << "never thrown";
  EXPECT_EQ(second->transform().parent(), nullptr);
  EXPECT_EQ(Count(), "3") << "two releases, two refreshes";
}

TEST_F(ThrowingTest, DeathWithAStickInTheHandDestroysItAndTheReleaseThrowsNothing) {
  engine::InputInjector::TouchDown(2, AreaCentre());
  game.Frame();
  ASSERT_EQ(Sticks().size(), 1u);
  // Works because the press has made the character stand up; seated, it would ignore the bullet.
  Get<PlayerAnimatorController>("Player").KillPLayer();
  game.Frame();
  EXPECT_TRUE(Sticks().empty());
  engine::InputInjector::TouchUp(2, AreaCentre());
  game.Frame();
  // The number changes on a release that throws, so it still shows 5 although the press took a
  // stick.
  EXPECT_EQ(Count(), "5") << "a release after death throws nothing";
}

}  // namespace
}  // namespace game
