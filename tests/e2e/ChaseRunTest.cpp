/*
 * Drives the main scene through its first level and checks what a long chase must keep true: the
 * road goes on, the enemy cars stay within their limits, each kill counts once, and a bullet hurts
 * the character only when it stands. The fixture's constructor starts the run, so a test body
 * begins with the chase under way. The tests advance the game with game.Frame or game.RunFor and
 * read its state between those calls. The helpers look objects up afresh on each call, and the
 * shot helper relies on the object name "Shot" being free.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/ObstacleFinder.h"
#include "game/ui/UIController.h"
#include "game/world/Bullet.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkController.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "game/world/Obstacle.h"
#include "tests/game/MainSceneRun.h"
#include "tests/game/ui/UIControllerTestSupport.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

// A run of the first level started from the menu's play button, driven with nothing thrown.
class ChaseRunTest : public testing::MainSceneRun {
 protected:
  ChaseRunTest() { StartTheRun(); }

  static ChunkController& Road() { return Get<ChunkController>("Road"); }
  static EnemyController& Enemies() { return Singleton<EnemyController>::Instance(); }
  static engine::Transform& PlayerCar() { return Named("PlayerCar").transform(); }
  static std::size_t LiveObjects() {
    return engine::Engine::Current().world().LiveObjects().size();
  }
  static int ActivePieces() {
    int active = 0;
    for (const engine::Ref<Chunk>& chunk : Road().chunkList())
      active += chunk->gameObject().activeSelf() ? 1 : 0;
    return active;
  }
  // The piece under the player's car.
  static const Chunk* PieceUnderTheCar() {
    // Each piece owns the stretch from its start up to but not including its end, so a car exactly
    // on a joint belongs to the piece that begins there. With pieces from 0 to 50 and 50 to 100, x
    // = 50 gives the second. Null means that no piece covers the car.
    const float x = PlayerCar().position().x;
    for (const engine::Ref<Chunk>& chunk : Road().chunkList()) {
      const float start = chunk->transform().position().x;
      if (x >= start && x < chunk->end->position().x) return chunk.Get();
    }
    return nullptr;
  }
};

TEST_F(ChaseRunTest, AMinuteOfDrivingKeepsLayingAndHidingPiecesWithTheObjectsBounded) {
  std::size_t liveAt20 = 0;
  std::size_t mostLive = 0;
  // This is where the last piece starts, not where it ends; it still moves forward whenever a
  // piece is added behind it in the list.
  float farEnd = Road().chunkList().back()->transform().position().x;
  // Samples 5 s apart: even with the slow motion of an obstacle piece the car covers more than
  // a piece between two of them.
  for (int second = 5; second <= 60; second += 5) {
    game.RunFor(5.0);
    const float newEnd = Road().chunkList().back()->transform().position().x;
    EXPECT_GT(newEnd, farEnd) << "a piece was laid ahead in second " << second;
    farEnd = newEnd;
    const Chunk* under = PieceUnderTheCar();
    ASSERT_NE(under, nullptr) << "the road ran out in second " << second;
    EXPECT_TRUE(under->gameObject().activeSelf()) << "second " << second;
    // Laying pieces ahead keeps this at 8 only if one is hidden for each one shown.
    EXPECT_EQ(ActivePieces(), 8) << "second " << second;
    // The sample at 20 s is both the baseline and the first candidate for the maximum, so the
    // later check measures growth from there to the end of the minute.
    if (second == 20) liveAt20 = LiveObjects();
    if (second >= 20) mostLive = std::max(mostLive, LiveObjects());
  }
  // A full minute at 35 units a second would be 2100, so 1000 leaves room for the slow stretches.
  EXPECT_GT(PlayerCar().position().x, 1000.0f) << "35 units a second, slowed on obstacle pieces";
  EXPECT_EQ(Road().chunkList().size(), 10u) << "the chain stopped growing";
  EXPECT_LE(mostLive, liveAt20 + 40) << "only bullets come and go once the chase is on";
}

TEST_F(ChaseRunTest, EnemyCarsComeWithinTheLimitsTakeLanesChaseAndShootAtTheSeatedCharacter) {
  // The pointers serve as identities only: a car or bullet met in many frames counts once, and
  // none is followed after it may have gone.
  std::set<const EnemyCar*> seen;
  std::set<const Bullet*> bullets;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    game.Frame();
    EXPECT_LE(static_cast<int>(Enemies().spawnedEnemys.size()), Enemies().maxEnemys);
    EXPECT_LE(Enemies().generatedEnemysCount, 3) << "the first level asks for three";
    for (const Bullet* bullet : engine::FindObjectsOfType<Bullet>()) bullets.insert(bullet);
    for (const engine::Ref<EnemyCar>& car : Enemies().spawnedEnemys) seen.insert(car.Get());
  }
  // Nothing is thrown, so as many come as may be alive at once, up to the level's three.
  const int come = std::min(3, Enemies().maxEnemys);
  EXPECT_EQ(Enemies().generatedEnemysCount, come);
  EXPECT_EQ(static_cast<int>(seen.size()), come);
  for (const engine::Ref<EnemyCar>& car : Enemies().spawnedEnemys) {
    const engine::Vector3 at = car->transform().position();
    // The absolute value treats both sides of the road alike, and 0.2 is the slack for a car off
    // its line, so the distance from the middle may run from 0.1 to 6.4.
    EXPECT_LE(std::abs(at.z), 6.2f + 0.2f) << "in a lane";
    EXPECT_GE(std::abs(at.z), 0.3f - 0.2f) << "in a lane";
    EXPECT_LT(glm::distance(at, PlayerCar().position()), 40.0f) << "keeping up with the chase";
  }
  // At the slowest period one gunman fires about 8 times in a minute and six about 48, so 10
  // allows for cars that arrive late.
  EXPECT_GE(bullets.size(), 10u) << "six gunmen on 3 to 7 s periods for most of a minute";
  EXPECT_FALSE(engine::FindObjectOfType<PlayerAnimatorController>()->killed)
      << "bullets do nothing to the seated character";
  EXPECT_FALSE(Singleton<UIController>::Instance().LEVEL_COMPLETE());
}

// A shot of the game's bullet from 8 units behind the character, as a gunman fires it, aimed 1
// above the character's origin, at its chest.
void ShootAtTheCharacter() {
  const engine::Vector3 from =
      engine::FindObjectOfType<PlayerAnimatorController>()->transform().position() +
      engine::Vector3(-8.0f, 1.2f, 0.0f);
  ui_test::Author(
      {{{"id", "shot"},
        {"name", "Shot"},
        {"position", {from.x, from.y, from.z}},
        {"template", "templates/bullet.json"},
        {"fields", {{"Bullet", {{"_horizontalOffset", {0, 0}}, {"_verticalOffset", {1, 1}}}}}}}});
  Get<Bullet>("Shot").Initialize();
}

// Cars on the enemy-car layer whose root carries the car, within `radius` of `centre`.
std::set<EnemyCar*> CarsAround(const engine::Vector3& centre, float radius) {
  std::set<EnemyCar*> cars;
  // The mask 1 << 6 picks layer 6 alone. Colliders whose own object has no EnemyCar are skipped,
  // and the set merges several colliders of one car.
  for (engine::Collider* collider : engine::Physics::OverlapSphere(centre, radius, 1 << 6))
    if (EnemyCar* car = collider->gameObject().GetComponent<EnemyCar>()) cars.insert(car);
  return cars;
}

TEST_F(ChaseRunTest, AnObstacleSetOffKillsTheCarsAroundItAndEachKillCountsOnce) {
  ObstacleFinder& finder = Get<ObstacleFinder>("ObstacleFinder");
  // The kill count is compared for equality with the cars found in this radius, so it has to agree
  // with the reach of the obstacle's blast.
  constexpr float kAuthoredRadius = 22.0f;
  // Wait for an armed obstacle within the indicator's reach with the chase around it.
  Obstacle* obstacle = nullptr;
  std::set<EnemyCar*> around;
  for (int frame = 0; frame < 120 * 60 && !obstacle; ++frame) {
    game.Frame();
    Obstacle* shown = finder.minimumObstacle.Get();
    if (!shown || shown->triggered) continue;
    // Multiplying by (1, 0, 0) keeps only the distance along the road: an obstacle at (120, 3, 7)
    // gives the centre (120, 0, 0).
    const engine::Vector3 centre = shown->transform().position() * engine::Vector3(1, 0, 0);
    around = CarsAround(centre, kAuthoredRadius);
    if (!around.empty()) obstacle = shown;
  }
  // No frame runs between gathering the cars and setting the obstacle off, so the set still
  // describes the scene when the blast comes.
  ASSERT_NE(obstacle, nullptr) << "no obstacle met the chase in two minutes";
  const int killedBefore = Enemies().killedenemysCount;
  obstacle->RunObstacleAnimation();
  obstacle->RunObstacleAnimation();  // a second blast reaching it kills nobody twice
  for (EnemyCar* car : around) EXPECT_TRUE(car->destroyed);
  EXPECT_EQ(Enemies().killedenemysCount - killedBefore, static_cast<int>(around.size()));
  // The count is read again after six seconds to catch a kill that is added late, while the wrecks
  // play out.
  game.RunFor(6.0);
  EXPECT_EQ(Enemies().killedenemysCount - killedBefore, static_cast<int>(around.size()));
}

TEST_F(ChaseRunTest, ABulletPassesTheSeatedCharacterButKillsItStandingToThrow) {
  PlayerAnimatorController& character = *engine::FindObjectOfType<PlayerAnimatorController>();
  ShootAtTheCharacter();
  game.RunFor(1.0);
  EXPECT_FALSE(character.killed) << "seated in the car";
  EXPECT_FALSE(Singleton<UIController>::Instance().LEVEL_COMPLETE());

  character.PreThrow();
  game.RunFor(0.1);
  // The first bullet has to go before the second is made, so that looking up "Shot" finds the new
  // one; the frame in between lets the removal take effect.
  engine::Destroy(Named("Shot"));
  game.Frame();
  ShootAtTheCharacter();
  game.RunFor(0.5);
  EXPECT_TRUE(character.killed) << "standing up to throw";
  // The death is checked first and the screen a second later, since it need not appear at the
  // moment of the hit.
  game.RunFor(1.0);
  EXPECT_TRUE(Singleton<UIController>::Instance().LEVEL_COMPLETE()) << "the restart screen";
}

}  // namespace
}  // namespace game
