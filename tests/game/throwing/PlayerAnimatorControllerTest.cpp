/*
 * Follows the character through boarding, sitting, winding up, throwing and dying, by the
 * animator's state and speed and the flags of its controller. The first fixture starts the run
 * directly and waits until the character is seated. The second taps the play button and lets a
 * finger press the road while boarding still plays. The sitting flag links the tests: a bullet
 * does nothing while it is set and kills once PreThrow has cleared it.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/InputInjector.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/run/StartGame.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "game/world/CarMovement.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

// The character of the real main scene, boarded and riding.
class PlayerAnimatorControllerTest : public testing::MainSceneRun {
 protected:
  PlayerAnimatorControllerTest() {
    Singleton<StartGame>::Instance().RunGame();
    // Gives boarding the time to finish, so that the tests begin in the "Sit" state.
    game.RunFor(1.2);
  }

  static PlayerAnimatorController& Player() { return Get<PlayerAnimatorController>("Player"); }
  static engine::Animator& Animator() { return Get<engine::Animator>("Player"); }
  // The restart screen, or the win screen, has been opened.
  static bool ResultShown() { return Singleton<UIController>::Instance().LEVEL_COMPLETE(); }
};

TEST_F(PlayerAnimatorControllerTest, BoardingTurnsTheCharacterAndSeatsItInTheCar) {
  const engine::Transform& player = Named("Player").transform();
  // The seat moves with the car, so equal positions after 1.2 s also show that the character is
  // carried along. The 330 degrees below are the same turn as -30.
  EXPECT_TRUE(engine::ApproximatelyEqual(player.position(), Named("Seat").transform().position()));
  EXPECT_NEAR(engine::EulerAngles(player.rotation()).y, 330.0f, 1e-3f);
  EXPECT_EQ(Animator().currentState(), "Sit");
  EXPECT_TRUE(Player().playerIsSitting());
}

TEST_F(PlayerAnimatorControllerTest, SeatedTheCharacterShrugsOffABullet) {
  Player().KillPLayer();
  // Longer than the delay of about one second before the restart screen, so a screen that came
  // late would be noticed too.
  game.RunFor(1.5);
  EXPECT_FALSE(Player().killed);
  EXPECT_TRUE(Animator().enabled());
  EXPECT_FALSE(ResultShown());
}

// PreThrow clears the sitting flag at once, and the clip then stops at speed 0 until
// ContinueAnimation. After that the character still stands at 0.3 s and sits again by 0.8 s.
TEST_F(PlayerAnimatorControllerTest, HeldWindUpFreezesAndTheReleaseThrowsAndSeatsItAgain) {
  Player().PreThrow();
  EXPECT_FALSE(Player().playerIsSitting());
  game.RunFor(0.6);
  EXPECT_EQ(Animator().currentState(), "Throw");
  EXPECT_EQ(Animator().speed(), 0.0f) << "frozen at the wind-up";
  Player().ContinueAnimation();
  game.RunFor(0.3);
  EXPECT_FALSE(Player().playerIsSitting()) << "still standing while the throw plays";
  game.RunFor(0.5);
  EXPECT_TRUE(Player().playerIsSitting());
  EXPECT_EQ(Animator().currentState(), "Sit");
}

// The release comes one frame after the press, ahead of the point where the clip would freeze. If
// it froze later anyway, no further release would come to free it, so the speed is checked on 60
// frames in a row.
TEST_F(PlayerAnimatorControllerTest, AQuickReleaseBeforeTheWindUpIsNeverFrozen) {
  Player().PreThrow();
  game.Frame();
  Player().ContinueAnimation();
  for (int frame = 0; frame < 60; ++frame) {
    game.Frame();
    ASSERT_EQ(Animator().speed(), 1.0f) << "frame " << frame;
  }
  EXPECT_TRUE(Player().playerIsSitting());
}

TEST_F(PlayerAnimatorControllerTest,
       ABulletWhileStandingKillsItAndTheRestartScreenFollowsInRealTime) {
  // Needed first, because a seated character ignores the bullet.
  Player().PreThrow();
  game.RunFor(0.1);
  // Tells real time from game time: 0.9 s of running is just 0.09 s of game time. The screen must
  // open between 0.9 and 1.1 s; a delay counted in game time would take ten times as long.
  engine::Time::timeScale(0.1f);
  Player().KillPLayer();
  EXPECT_TRUE(Player().killed);
  EXPECT_FALSE(Animator().enabled()) << "the rag doll took the body over";
  EXPECT_FALSE(Get<engine::Rigidbody>("Hips").isKinematic());
  game.RunFor(0.9);
  EXPECT_FALSE(ResultShown());
  game.RunFor(0.2);
  EXPECT_TRUE(ResultShown());
}

TEST_F(PlayerAnimatorControllerTest, WindBlowsWhileTheCarDrivesAndStopsWithIt) {
  auto& wind = Get<engine::ParticleSystem>("WindParticles");
  EXPECT_TRUE(wind.isPlaying());
  Get<CarMovement>("PlayerCar").Animate(false);
  // One frame lets the wind follow the car's change; the same goes for the restart below.
  game.Frame();
  EXPECT_FALSE(wind.isPlaying());
  Get<CarMovement>("PlayerCar").Animate(true);
  game.Frame();
  EXPECT_TRUE(wind.isPlaying());
}

struct BoardingPress {
  std::string name;
  // Frames run between the frame of the press and that of the release, not counting either.
  int heldFrames;
  bool throwPlays;  // the character had sat down and wound up before the release
};

void PrintTo(const BoardingPress& press, std::ostream* out) {
  *out << press.name;
}

// The play button tapped and the character still climbing into the car when a finger presses
// the road; it lets go there after a number of frames.
class BoardingPressTest : public testing::MainSceneRun,
                          public ::testing::WithParamInterface<BoardingPress> {
 protected:
  static PlayerAnimatorController& Player() { return Get<PlayerAnimatorController>("Player"); }
  static engine::Animator& Animator() { return Get<engine::Animator>("Player"); }
};

TEST_P(BoardingPressTest, TheCharacterIsSafeAgainOnceThePressIsOver) {
  Tap("PlayButton");
  const engine::Vector2 road =
      engine::RectTransform::Of(Named("AimArea")).PixelAdjustedRect().center();
  engine::InputInjector::TouchDown(2, road);
  game.Frame();
  // The case depends on the press arriving while boarding still plays, so the test stops here
  // otherwise.
  ASSERT_EQ(Animator().currentState(), "EnterCar");
  EXPECT_FALSE(Player().playerIsSitting()) << "standing up to throw";
  game.RunFrames(GetParam().heldFrames);
  engine::InputInjector::TouchUp(2, road);
  game.Frame();
  // After 2 held frames boarding still plays, no throw follows and the character counts as seated
  // at once. After 45 the throw has begun, and the flag stays clear until it ends.
  EXPECT_EQ(Animator().currentState(), GetParam().throwPlays ? "Throw" : "EnterCar");
  EXPECT_EQ(Player().playerIsSitting(), !GetParam().throwPlays)
      << "only a throw that plays keeps the character up until it ends";
  game.RunFor(1.0);
  EXPECT_EQ(Animator().currentState(), "Sit");
  EXPECT_TRUE(Player().playerIsSitting());
  // Tests the flag by its effect: left clear, it would let a bullet kill a character that looks
  // seated.
  Player().KillPLayer();
  EXPECT_FALSE(Player().killed) << "a bullet does the seated character no harm";
}

INSTANTIATE_TEST_SUITE_P(Presses, BoardingPressTest,
                         ::testing::Values(BoardingPress{"LetGoWhileBoarding", 2, false},
                                           BoardingPress{"HeldUntilWoundUp", 45, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace game
