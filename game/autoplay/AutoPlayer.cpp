#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/RandomMapping.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/autoplay/ThrowSolver.h"
#include "game/flow/LevelManager.h"
#include "game/run/StartGame.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/DynamiteBox.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "game/world/Bullet.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "game/world/Obstacle.h"

namespace game {
namespace {

// The finger the built-in player uses; a person's fingers count from 0.
constexpr std::int64_t kFinger = 77;
// The surfaces the aiming area sees: enemy cars, red-mark surfaces, obstacles and the road.
constexpr int kAimLayers = (1 << 6) | (1 << 7) | (1 << 8) | (1 << 11);
// The result screens open their buttons after a short show; taps wait for it.
constexpr float kResultButtonsAfter = 1.6f;
constexpr float kRetryTapAfter = 1.0f;
// A careful player stands up only when no bullet is this close to the character.
constexpr float kBulletSafeDistance = 25.0f;
// A careful player who has seen nothing to aim at for this long throws at the nearest chaser
// anyway, so a level whose last car keeps out of reach ends with the box empty.
constexpr float kPatience = 5.0f;
// How far a careful player reaches for an obstacle, and how near it lets a chaser come before
// it throws: farther off, a stick may come down short of where the hit mark shows, and the mark
// dims to say so.
constexpr float kObstacleReach = 45.0f;
constexpr float kChaserReach = 35.0f;
// Frames from the press to the release: the drag lands in between.
constexpr int kCarefulHoldFrames = 2;
// Chasers are aimed at the top of the car first, then at the road under it, where the blast
// still reaches them.
constexpr float kHitHeights[] = {1.2f, 0.6f, 0.0f};
constexpr float kAimRayLength = 1000.0f;
// A careful player looks for a target every few frames, about as often as a person reacts.
constexpr int kLookEveryFrames = 4;

engine::GameObject* FindNamed(std::string_view name) {
  return engine::Engine::Current().world().FindNamed(name);
}

std::optional<engine::Vector2> CentreOf(std::string_view name) {
  engine::GameObject* object = FindNamed(name);
  if (!object || !object->activeInHierarchy()) return std::nullopt;
  return engine::RectTransform::Of(*object).PixelAdjustedRect().center();
}

std::optional<engine::Rect> AimArea() {
  engine::GameObject* area = FindNamed("AimArea");
  if (!area || !area->activeInHierarchy()) return std::nullopt;
  return engine::RectTransform::Of(*area).PixelAdjustedRect();
}

bool Inside(const engine::Rect& area, const engine::Vector2& point) {
  return point.x > area.x && point.y > area.y && point.x < area.max().x && point.y < area.max().y;
}

// A world point as the finger would touch it, when it shows inside the aiming area.
std::optional<engine::Vector2> OnAimArea(const engine::Vector3& world) {
  engine::Camera* camera = engine::Camera::main();
  const std::optional<engine::Rect> area = AimArea();
  if (!camera || !area) return std::nullopt;
  const engine::Vector3 screen = camera->WorldToScreenPoint(world);
  const engine::Vector2 point(screen.x, screen.y);
  if (screen.z <= 0.0f || !Inside(*area, point)) return std::nullopt;
  return point;
}

const char* ResultWord(bool won, bool killed) {
  if (won) return "won";
  return killed ? "lost to a bullet" : "lost with the box empty";
}

}  // namespace

AutoPlayer::AutoPlayer(AutoPlayStyle style, std::uint32_t seed)
    : EngineService({engine::FramePhase::AfterLateUpdate}, engine::ServiceOrder::BuiltInPlayer),
      style_(style),
      whims_(seed) {}

float AutoPlayer::Whim(float min, float max) const {
  return engine::DrawBetween(whims_, min, max);
}

void AutoPlayer::OnPhase(engine::FramePhase) {
  BeginAttemptIfNew();
  if (!run_) return;
  CountSticksThrown();
  if (press_) {
    ContinuePress();
    return;
  }
  if (engine::Time::unscaledTime() >= nextActionAt_) ChooseAction();
}

void AutoPlayer::BeginAttemptIfNew() {
  // Each attempt reloads the main scene, which ends the run control of the one before.
  if (run_) return;
  StartGame* run = engine::FindObjectOfType<StartGame>();
  if (!run) return;
  run_ = run;
  player_ = engine::FindObjectOfType<PlayerAnimatorController>();
  box_ = engine::FindObjectOfType<DynamiteBox>();
  attempt_ = Attempt{Singleton<LevelManager>::Instance().GetCurrentLevel(), engine::Time::time()};
  press_.reset();
  sticksThrown_.clear();
  nextActionAt_ = engine::Time::unscaledTime() + 0.5f;
  lastAimAt_ = nextActionAt_;
}

void AutoPlayer::ReportResult() {
  const bool won = FindNamed("WinScreen") && FindNamed("WinScreen")->activeInHierarchy();
  const bool killed = player_ && player_->killed;
  const int kills = Singleton<EnemyController>::Instance().killedenemysCount;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", engine::Time::time() - attempt_.startTime);
  engine::Log::Info("AUTOPLAY -> level " + attempt_.level + ": " + std::to_string(attempt_.throws) +
                    " throws, " + std::to_string(kills) + " kills, " + ResultWord(won, killed) +
                    ", " + seconds + " s of game time");
  attempt_.reported = true;
  attempt_.resultShownAt = engine::Time::unscaledTime();
  ++attemptsFinished_;
  if (won) ++levelsWon_;
}

void AutoPlayer::ChooseAction() {
  const float now = engine::Time::unscaledTime();
  if (Singleton<UIController>::Instance().LEVEL_COMPLETE()) {
    if (!attempt_.reported) ReportResult();
    if (now - attempt_.resultShownAt < kResultButtonsAfter) return;
    if (auto button = CentreOf("ContinueButton"))
      Tap(*button);
    else if (auto restart = CentreOf("RestartButton"))
      Tap(*restart);
    nextActionAt_ = now + kRetryTapAfter;
    return;
  }
  if (run_->mainMenuPanel && run_->mainMenuPanel->activeInHierarchy()) {
    if (auto play = CentreOf("PlayButton")) Tap(*play);
    nextActionAt_ = now + kRetryTapAfter;
    return;
  }
  const PlayerAnimatorController* player = player_.Get();
  if (!player || player->killed || !player->playerIsSitting()) return;
  if (style_ == AutoPlayStyle::Careless) {
    StartThrow(CarelessAim(), static_cast<int>(Whim(20.0f, 90.0f)));
    nextActionAt_ = now + Whim(0.6f, 1.8f);
    return;
  }
  if (++framesSinceLook_ < kLookEveryFrames) return;
  framesSinceLook_ = 0;
  if (StickInFlight() || BulletClose()) return;
  std::optional<engine::Vector2> aim = ObstacleAim();
  if (!aim) aim = ChaserAim();
  if (!aim && now - lastAimAt_ > kPatience) aim = NearestChaserOnScreen();
  if (!aim) return;
  lastAimAt_ = now;
  StartThrow(*aim, kCarefulHoldFrames);
}

void AutoPlayer::Tap(const engine::Vector2& at) {
  engine::InputInjector::TouchDown(kFinger, at);
  press_ = Press{0, 1, false, at};
}

void AutoPlayer::StartThrow(const engine::Vector2& at, int holdFrames) {
  engine::InputInjector::TouchDown(kFinger, at);
  press_ = Press{0, holdFrames, true, at};
}

void AutoPlayer::ContinuePress() {
  Press& press = *press_;
  ++press.framesHeld;
  if (press.aims && press.framesHeld == 1) {
    LearnThrowFromHeldStick();
    // The careful player follows its target until the release; the careless one stays put.
    if (style_ == AutoPlayStyle::Careful) {
      std::optional<engine::Vector2> aim = ObstacleAim();
      if (!aim) aim = ChaserAim();
      if (aim) press.at = *aim;
    }
    engine::InputInjector::TouchMove(kFinger, press.at);
  }
  if (press.framesHeld < press.releaseAfter) return;
  engine::InputInjector::TouchUp(kFinger, press.at);
  press_.reset();
}

std::optional<engine::Vector2> AutoPlayer::ObstacleAim() const {
  engine::Camera* camera = engine::Camera::main();
  const DynamiteBox* box = box_.Get();
  if (!camera || !box || !box->_placeToGenerateDynamite) return std::nullopt;
  const engine::Vector3 hand = box->_placeToGenerateDynamite->position();
  for (Obstacle* obstacle : engine::FindObjectsOfType<Obstacle>()) {
    if (obstacle->triggered) continue;
    const engine::Vector3 centre = obstacle->transform().position() + engine::Vector3(0, 1, 0);
    if (glm::distance(centre, hand) > kObstacleReach) continue;
    const std::optional<engine::Vector2> point = OnAimArea(centre);
    if (!point) continue;
    // Only where the finger's ray really lands on the obstacle does the throw go straight at it.
    const engine::Ray ray = camera->ScreenPointToRay(engine::Vector3(*point, 0.0f));
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(ray.origin, ray.direction, hit, kAimRayLength, kAimLayers) &&
        hit.collider->gameObject().GetComponent<Obstacle>() == obstacle)
      return point;
  }
  return std::nullopt;
}

std::optional<engine::Vector2> AutoPlayer::ChaserAim() const {
  engine::Camera* camera = engine::Camera::main();
  const DynamiteBox* box = box_.Get();
  if (!camera || !box || !box->_placeToGenerateDynamite) return std::nullopt;
  const engine::Vector3 hand = box->_placeToGenerateDynamite->position();
  for (EnemyCar* car : engine::FindObjectsOfType<EnemyCar>()) {
    const auto* mover = car->gameObject().GetComponent<CarMovement>();
    if (car->destroyed || car->fakeEnemy || !mover || !mover->Animate()) continue;
    if (glm::distance(car->transform().position(), hand) > kChaserReach) continue;
    // Before its first throw the player simply aims at the car.
    if (!throwModel_) {
      if (auto point = OnAimArea(car->transform().position())) return point;
      continue;
    }
    const ChaserSighting chaser{car->transform().position(), mover->_movementSpeed};
    for (const float height : kHitHeights) {
      const std::optional<engine::Vector3> direction =
          SolveThrow(*throwModel_, hand, chaser, height);
      if (!direction) continue;
      const engine::Vector3 eye = camera->transform().position();
      if (auto point = OnAimArea(eye + *direction * 20.0f)) return point;
    }
  }
  return std::nullopt;
}

std::optional<engine::Vector2> AutoPlayer::NearestChaserOnScreen() const {
  const PlayerAnimatorController* player = player_.Get();
  std::optional<engine::Vector2> nearest;
  float nearestDistance = 0.0f;
  for (EnemyCar* car : engine::FindObjectsOfType<EnemyCar>()) {
    if (car->destroyed || !player) continue;
    const float distance =
        glm::distance(car->transform().position(), player->transform().position());
    const std::optional<engine::Vector2> point = OnAimArea(car->transform().position());
    if (point && (!nearest || distance < nearestDistance)) {
      nearest = point;
      nearestDistance = distance;
    }
  }
  return nearest;
}

engine::Vector2 AutoPlayer::CarelessAim() const {
  const engine::Rect area = AimArea().value_or(engine::Rect{});
  return {area.x + Whim(0.1f, 0.9f) * area.width, area.y + Whim(0.1f, 0.9f) * area.height};
}

bool AutoPlayer::BulletClose() const {
  const PlayerAnimatorController* player = player_.Get();
  if (!player) return false;
  const engine::Vector3 at = player->transform().position();
  for (Bullet* bullet : engine::FindObjectsOfType<Bullet>())
    if (glm::distance(bullet->transform().position(), at) < kBulletSafeDistance) return true;
  return false;
}

void AutoPlayer::LearnThrowFromHeldStick() {
  const DynamiteBox* box = box_.Get();
  const Dynamite* held = box ? box->_tmpDynamite.Get() : nullptr;
  if (held && held->transform().parent()) throwModel_ = ThrowModel{held->launchSpeed()};
}

// A press makes a stick whether or not it is ever thrown (a death takes it from the hand), so
// the attempt counts the sticks seen leaving the hand.
void AutoPlayer::CountSticksThrown() {
  std::erase_if(sticksThrown_, [](const engine::Ref<Dynamite>& stick) { return !stick; });
  for (Dynamite* stick : engine::FindObjectsOfType<Dynamite>()) {
    if (stick->transform().parent()) continue;
    const bool counted = std::any_of(sticksThrown_.begin(), sticksThrown_.end(),
                                     [stick](const auto& seen) { return seen.Get() == stick; });
    if (counted) continue;
    sticksThrown_.emplace_back(*stick);
    ++attempt_.throws;
  }
}

bool AutoPlayer::StickInFlight() const {
  for (Dynamite* stick : engine::FindObjectsOfType<Dynamite>())
    if (!stick->exploded() && !stick->transform().parent()) return true;
  return false;
}

}  // namespace game
