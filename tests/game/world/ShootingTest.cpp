/*
 * Exercises gunmen and their bullets in the game's main scene: when shots are fired, how a bullet
 * flies and expires, and what it does at a shield or a dead character. Each test calls Load first,
 * because the helpers place their objects in that scene and aim at its player character. Gunman
 * sets up a shooter, while Fire and FireThrough launch a bullet without one. Shots are observed by
 * counting the live bullets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "game/world/Bullet.h"
#include "game/world/Enemy.h"
#include "tests/game/world/MainSceneFixture.h"

namespace game {
namespace {

using engine::Vector3;
using engine::testing::Get;
using engine::testing::Named;
using world_test::MainSceneTest;

// A failed instantiate is only recorded here; the callers look their object up by name straight
// after, and that aborts.
void Author(const nlohmann::json& objects) {
  const nlohmann::json document = {{"objects", objects}};
  EXPECT_NE(
      engine::Instantiate(std::make_shared<const engine::Template>("shooting.json", document)),
      nullptr);
}

PlayerAnimatorController& Character() {
  PlayerAnimatorController* character = engine::FindObjectOfType<PlayerAnimatorController>();
  if (!character) {
    ADD_FAILURE() << "the main scene has no player character";
    // There is no object to return a reference to, so the run ends here.
    std::abort();
  }
  return *character;
}

int Bullets() {
  return static_cast<int>(engine::FindObjectsOfType<Bullet>().size());
}

class ShootingTest : public MainSceneTest {
 protected:
  // One of the game's gunmen standing on his own by the road, aiming at the player.
  Enemy& Gunman(const nlohmann::json& enemyFields = nlohmann::json::object()) {
    Author({{{"id", "gunman"},
             {"name", "LoneGunman"},
             {"position", {-10, 0, 5}},
             {"template", "templates/gunman.json"},
             {"fields", {{"Enemy", enemyFields}}}}});
    Enemy& gunman = Get<Enemy>("LoneGunman");
    // The player belongs to the loaded scene and not to this document, so the reference is set by
    // hand, before the gunman's first frame.
    gunman.player = &Character();
    return gunman;
  }
  // A bullet of the game's template with `fields` over it, fired from `at`.
  Bullet& Fire(const Vector3& at, const nlohmann::json& fields) {
    Author({{{"id", "shot"},
             {"name", "Shot"},
             {"position", {at.x, at.y, at.z}},
             {"template", "templates/bullet.json"},
             {"fields", {{"Bullet", fields}}}}});
    Bullet& bullet = Get<Bullet>("Shot");
    // No gunman stands behind this bullet, so the test has to initialize it.
    bullet.Initialize();
    return bullet;
  }
  // A trigger box tagged `tag` across the bullets' line at x = -20, and a straight shot at it
  // from ten units before it.
  Bullet& FireThrough(const std::string& name, const std::string& tag) {
    // The box is 1 thick, so it spans x from -20.5 to -19.5. Both aim offsets are zero to keep the
    // shot from missing it.
    Author(
        {{{"id", "wall"},
          {"name", name},
          {"tag", tag},
          {"position", {-20, 2, 0}},
          {"components",
           {{{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", {1, 4, 4}}}}}}}}});
    return Fire({-30.0f, 2.0f, 0.0f},
                {{"_horizontalOffset", {0, 0}}, {"_verticalOffset", {0, 0}}, {"_bulletSpeed", 20}});
  }
};

TEST_F(ShootingTest, ADriverNeverShootsAndAGunmanShootsOnAFixedPeriodOfHisOwn) {
  Load();
  Gunman({{"isDriver", true}});
  // The longest wait is about 7 s, so a gunman who did shoot would have fired at least twice by
  // now.
  game.RunFor(20.0);
  EXPECT_EQ(Bullets(), 0);
  // The second gunman takes the same name, so the first must be gone before the next lookup.
  engine::Destroy(Named("LoneGunman"));
  game.Frame();

  Gunman();
  std::vector<float> shots;
  const float start = engine::Time::time();
  int seen = 0;
  // At the slowest period shots come at about 7.12, 14.12 and 21.12 s, so 24 s leaves room for the
  // three needed below.
  while (engine::Time::time() - start < 24.0f) {
    game.Frame();
    const int now = Bullets();
    // Bullets also expire, so a shot is a rise over the previous frame's count and not over the
    // highest count so far.
    if (now > seen) shots.push_back(engine::Time::time() - start);
    seen = now;
  }
  ASSERT_GE(shots.size(), 3u);
  // The shot leaves 0.12 s into the shooting animation, which the timer starts.
  EXPECT_GE(shots[0], 3.0f + 0.12f);
  EXPECT_LE(shots[0], 7.0f + 0.12f + 0.05f);
  const float period = shots[1] - shots[0];
  EXPECT_GE(period, 3.0f - 0.05f);
  EXPECT_LE(period, 7.0f + 0.05f);
  // Later gaps must match the first one: the period is not drawn anew for each shot.
  for (std::size_t i = 2; i < shots.size(); ++i)
    EXPECT_NEAR(shots[i] - shots[i - 1], period, 0.05f) << "shot " << i;
}

TEST_F(ShootingTest, NoShotOnceThePlayerIsDeadOrAResultScreenIsOpen) {
  Load();
  Enemy& gunman = Gunman();
  game.Frame();
  // Calling Shoot directly skips the timer and the animation, so the count can be checked at once.
  // No frame runs after this, so the first bullet stays alive through the later checks.
  gunman.Shoot();
  ASSERT_EQ(Bullets(), 1);
  Character().killed = true;
  gunman.Shoot();
  EXPECT_EQ(Bullets(), 1);
  // Reviving the player leaves the result screen as the only thing that can hold back the next
  // shot.
  Character().killed = false;
  Singleton<UIController>::Instance().EnableRestartUI();
  gunman.Shoot();
  EXPECT_EQ(Bullets(), 1);
}

TEST_F(ShootingTest, AKilledGunmanStopsShootingAndFalls) {
  Load();
  // A range of {1, 1} fixes the period at 1 s. The first shot leaves at about 1.12 s and the
  // second would at 2.12, so 1.5 s falls between them.
  Enemy& gunman = Gunman({{"timerRange", {1, 1}}});
  game.RunFor(1.5);
  ASSERT_EQ(Bullets(), 1);
  gunman.KillEnemy();
  EXPECT_FALSE(gunman.IsInvoking("RunShootingAnimation"));
  // A timer still running would fire about four more times in this span.
  game.RunFor(4.0);
  EXPECT_EQ(Bullets(), 1);
}

TEST_F(ShootingTest, WithoutAnAimErrorABulletFliesAtTheCharactersOrigin) {
  Load();
  const Vector3 from{-30.0f, 2.0f, 6.0f};
  Bullet& bullet =
      Fire(from, {{"_horizontalOffset", {0, 0}}, {"_verticalOffset", {0, 0}}, {"_bulletSpeed", 5}});
  // Both vectors have length 1, so a dot product of 1 means the same direction.
  const Vector3 aim = glm::normalize(Character().transform().position() - from);
  EXPECT_NEAR(glm::dot(bullet.transform().forward(), aim), 1.0f, 1e-4f) << "it faces its target";
  game.Frame();
  const Vector3 velocity = bullet.gameObject().GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(glm::length(velocity), 5.0f, 1e-3f);
  EXPECT_NEAR(glm::dot(glm::normalize(velocity), aim), 1.0f, 1e-4f);
}

TEST_F(ShootingTest, AfterItsHomingABulletKeepsItsLastHeadingAndExpiresAfterTenSeconds) {
  Load();
  // At speed 1 the bullet covers about 10 units in its lifetime and starts some 30 away, so it
  // expires before reaching the character.
  Bullet& bullet =
      Fire({-30.0f, 2.0f, 6.0f},
           {{"_horizontalOffset", {0, 0}}, {"_verticalOffset", {0, 0}}, {"_bulletSpeed", 1}});
  // The Ref tells when the bullet is destroyed; the plain reference must not be used after that.
  const engine::Ref<Bullet> ref(bullet);
  game.RunFor(0.4);
  const Vector3 heading = bullet.gameObject().GetComponent<engine::Rigidbody>()->velocity();
  // Moving the player's car far aside would turn a bullet that was still homing.
  Controller().playerCarTransform->position({0.0f, 0.0f, -40.0f});
  game.RunFor(0.5);
  const Vector3 later = bullet.gameObject().GetComponent<engine::Rigidbody>()->velocity();
  EXPECT_NEAR(glm::distance(heading, later), 0.0f, 1e-4f);
  // This brings the flight to 9.9 s, and the next run to 10.1 s, on either side of the ten-second
  // limit.
  game.RunFor(9.0);
  EXPECT_TRUE(ref);
  game.RunFor(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(ShootingTest, AShieldStopsABulletWithTheHudsHitEffectWhereItWas) {
  Load();
  Bullet& bullet = FireThrough("Shield", "Shield");
  const engine::Ref<Bullet> ref(bullet);
  Vector3 last = bullet.transform().position();
  for (int frame = 0; frame < 60 && ref; ++frame) {
    // Read before the frame, because the bullet may be gone after it. At speed 20 it moves about a
    // third of a unit per frame, well within the tolerance of 1 below.
    last = ref->transform().position();
    game.Frame();
  }
  EXPECT_FALSE(ref) << "destroyed at the shield";
  const engine::GameObject& effect = Named("ShieldHitEffect");
  EXPECT_TRUE(effect.GetComponent<engine::ParticleSystem>()->isPlaying());
  EXPECT_NEAR(effect.transform().position().x, last.x, 1.0f);
  EXPECT_LT(effect.transform().position().x, -20.0f + 1.0f);
}

TEST_F(ShootingTest, ABulletThroughTheDeadCharacterFliesOn) {
  Load();
  Character().killed = true;
  Bullet& bullet = FireThrough("Target", "Player");
  const engine::Ref<Bullet> ref(bullet);
  // One second at speed 20 carries the bullet to about x = -10, past the box but still short of
  // the origin.
  game.RunFor(1.0);
  ASSERT_TRUE(ref);
  EXPECT_GT(bullet.transform().position().x, -20.0f) << "through the collider and on";
  EXPECT_TRUE(Character().killed);
}

}  // namespace
}  // namespace game
