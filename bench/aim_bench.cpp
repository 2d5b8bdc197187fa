// Does the stick land where the hit mark shows? The real main scene at 540x960, the run started
// through the play button, the chasers kept off the road: for each point of a grid over the road
// behind the player's car (between the outer lanes, near to far) a finger presses, drags there,
// holds the wind-up and lets go, and the stick flies until its first contact. Each aim prints the
// hit mark's point and the stick's contact point in the frame that rides with the player's car
// (where a chaser keeping pace would be), the error across and along the road in world units,
// and on screen: the blast's pixel against the pixel where the hit mark showed at the release,
// and how wide the blast shows. A second run lets the chasers come and measures how wide the
// ones within their following distance show.
//
//   aim_bench [--content DIR] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/DynamiteBox.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/world/Bullet.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "game/world/Obstacle.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::int64_t kFinger = 5;
// Rows behind the player's car from just behind it to past the chasers' following distance;
// each row has six aims across the road, evenly from one outer lane to the other, or across what
// the screen shows of the road where its edges cut the outer lanes off.
constexpr float kBehind[] = {6.0f, 9.5f, 13.0f, 16.5f};
constexpr int kAimsPerRow = 6;
constexpr float kOuterLane = 6.2f;
// An aim the finger can still reach beside the screen's edge.
constexpr float kEdgeMargin = 20.0f;
// The rows where the chasers keep their following distance.
constexpr engine::Vector2 kChaseRows{9.5f, 16.5f};
// A player holds the wind-up a moment before letting go.
constexpr int kHoldFrames = 30;
// Long enough for any stick to come down; one still flying by then counts as lost.
constexpr int kFlightFramesAtMost = 240;
// The camera shake of one blast settles before the next aim.
constexpr int kSettleFrames = 45;
// A blast shows as its particles that are still at least half opaque, over its first moments.
constexpr float kBlastOpacity = 0.5f;
constexpr int kBlastFrames = 36;
// Long enough for the chasers to come up, fall back and come up again.
constexpr double kChaseSeconds = 40.0;

std::string contentRoot = KORVANDEL_CONTENT_DIR;

engine::GameObject* Named(std::string_view name) {
  return engine::Engine::Current().world().FindNamed(name);
}

engine::Vector2 OnScreen(const engine::Vector3& world) {
  const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
  return {screen.x, screen.y};
}

// The horizontal screen extent of a set of world points, as [min, max] in pixels.
struct Extent {
  float min = 1e9f;
  float max = -1e9f;
  void Add(float x) { min = std::min(min, x), max = std::max(max, x); }
  float width() const { return max > min ? max - min : 0.0f; }
};

// How wide the blasts of the stick show now: its effects that play once, not its trail.
float BlastPixels(const game::Dynamite& stick) {
  const engine::Camera& camera = *engine::Camera::main();
  const engine::Vector3 right = camera.transform().right();
  Extent extent;
  for (engine::ParticleSystem* blast :
       stick.gameObject().GetComponentsInChildren<engine::ParticleSystem>()) {
    if (blast->looping()) continue;
    for (const engine::ParticleSystem::Particle& particle : blast->particles()) {
      const engine::ParticleSprite sprite = engine::SpriteOf(*blast, particle);
      if (sprite.color.a < kBlastOpacity) continue;
      extent.Add(OnScreen(sprite.centre - right * sprite.halfSize).x);
      extent.Add(OnScreen(sprite.centre + right * sprite.halfSize).x);
    }
  }
  return extent.width();
}

// How wide a car's box shows on screen, whether or not all of it is on the screen.
float CarPixels(const engine::GameObject& car) {
  const engine::BoxCollider* box = car.GetComponent<engine::BoxCollider>();
  if (!box) return 0.0f;
  Extent extent;
  for (const engine::Vector3& corner : box->WorldCorners()) extent.Add(OnScreen(corner).x);
  return extent.width();
}

bool ReachableOnScreen(const engine::Vector3& world) {
  const engine::Vector3 screen = engine::Camera::main()->WorldToScreenPoint(world);
  return screen.z > 0.0f && screen.x >= kEdgeMargin && screen.x <= kScreenWidth - kEdgeMargin;
}

// How far across the road, up to the outer lanes, the screen shows at `behind` the player's car.
float ShownAcross(const engine::Vector3& car, float behind) {
  float shown = 0.0f;
  float hidden = kOuterLane;
  const auto seen = [&](float across) {
    return ReachableOnScreen(car + engine::Vector3(-behind, 0.0f, across)) &&
           ReachableOnScreen(car + engine::Vector3(-behind, 0.0f, -across));
  };
  if (seen(hidden)) return hidden;
  for (int step = 0; step < 24; ++step) {
    const float middle = 0.5f * (shown + hidden);
    (seen(middle) ? shown : hidden) = middle;
  }
  return shown;
}

struct Aim {
  float behind = 0.0f;
  float across = 0.0f;
  bool landed = false;
  engine::Vector3 release{0.0f};  // where the stick left the hand, relative to the player's car
  engine::Vector3 mark{0.0f};     // where the hit mark showed, relative to the player's car
  engine::Vector3 contact{0.0f};  // where the stick first touched, relative to the player's car
  float pixels = 0.0f;
  float blastPixels = 0.0f;  // how wide the blast showed at its widest
};

// The main scene with the run started, and nothing on the road but the player's car unless the
// chasers are let in.
class EmptyChase {
 public:
  explicit EmptyChase(bool chasers = false) : chasers_(chasers) {
    engine::Screen::SetResolution(kScreenWidth, kScreenHeight);
    engine::EngineConfig config;
    config.contentRoot = contentRoot;
    config.dataDir = data_.path();
    config.clock = std::make_unique<engine::SteppedClock>(kFrameSeconds);
    config.seed = 5;
    engine::Put(config.settings, engine::setting::headless, true);
    engine::Put(config.settings, engine::setting::noAds, true);
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine::SceneManager::LoadSceneImmediately(0);
    engine_->RunFor(0.3);
    Tap(engine::RectTransform::Of(*Named("PlayButton")).PixelAdjustedRect().center());
    engine_->RunFor(1.5);
    car_ = &Named("PlayerCar")->transform();
    hitMark_ = &Named("HitMark")->transform();
    box_ = engine::FindObjectOfType<game::DynamiteBox>();
    player_ = engine::FindObjectOfType<game::PlayerAnimatorController>();
    if (!chasers_) game::Singleton<game::EnemyController>::Instance().maxEnemys = 0;
  }

  // Drives on without a throw, looking at the road after every frame.
  template <typename Look>
  void Drive(double seconds, Look&& look) {
    for (double driven = 0.0; driven < seconds; driven += kFrameSeconds) {
      Frame();
      look(*car_);
    }
  }

  // The across positions of a row's aims, once the camera has settled.
  std::vector<float> Row(float behind) {
    Settle();
    const float shown = ShownAcross(car_->position(), behind);
    std::vector<float> across;
    for (int aim = 0; aim < kAimsPerRow; ++aim)
      across.push_back(-shown + 2.0f * shown * static_cast<float>(aim) / (kAimsPerRow - 1));
    return across;
  }

  Aim Throw(float behind, float across) {
    Aim aim{behind, across};
    Settle();
    const engine::Vector3 target = car_->position() + engine::Vector3(-behind, 0.0f, across);
    const engine::Vector2 start =
        engine::RectTransform::Of(*Named("AimArea")).PixelAdjustedRect().center();
    engine::InputInjector::TouchDown(kFinger, start);
    Frame();
    const engine::Vector2 finger = OnScreen(target);
    engine::InputInjector::TouchMove(kFinger, finger);
    engine::Vector2 markPixel{0.0f};
    for (int frame = 0; frame < kHoldFrames; ++frame) {
      Frame();
      aim.mark = hitMark_->position() - car_->position();
      markPixel = OnScreen(hitMark_->position());
    }
    engine::InputInjector::TouchUp(kFinger, finger);
    Frame();
    const engine::Ref<game::Dynamite> stick(box_->_tmpDynamite);
    if (stick) aim.release = stick->transform().position() - car_->position();
    for (int frame = 0; frame < kFlightFramesAtMost && stick; ++frame) {
      if (stick->exploded()) {
        aim.landed = true;
        aim.contact = stick->transform().position() - car_->position();
        aim.pixels = glm::distance(OnScreen(stick->transform().position()), markPixel);
        for (int blastFrame = 0; blastFrame < kBlastFrames && stick; ++blastFrame) {
          aim.blastPixels = std::max(aim.blastPixels, BlastPixels(*stick));
          Frame();
        }
        break;
      }
      Frame();
    }
    box_->ResetDynamiteBox();
    return aim;
  }

 private:
  void Tap(const engine::Vector2& at) {
    engine::InputInjector::TouchDown(kFinger, at);
    engine_->Frame();
    engine::InputInjector::TouchUp(kFinger, at);
    engine_->Frame();
  }

  // Every frame keeps the road clear of the chasers that were already coming, their bullets and
  // the obstacles, so that every stick lands on the road.
  void Frame() {
    if (chasers_) {
      engine_->Frame();
      return;
    }
    for (game::EnemyCar* car : engine::FindObjectsOfType<game::EnemyCar>())
      engine::Destroy(car->gameObject());
    for (game::Bullet* bullet : engine::FindObjectsOfType<game::Bullet>())
      engine::Destroy(bullet->gameObject());
    for (game::Obstacle* obstacle : engine::FindObjectsOfType<game::Obstacle>())
      obstacle->gameObject().SetActive(false);
    engine_->Frame();
  }

  // The blast of the last aim has settled: the camera still, the time at its normal pace, the
  // character back in its seat.
  void Settle() {
    for (int frame = 0;
         frame < kSettleFrames || !player_->playerIsSitting() || engine::Time::timeScale() != 1.0f;
         ++frame)
      Frame();
  }

  bool chasers_ = false;
  engine::testing::TempDir data_;
  std::unique_ptr<engine::Engine> engine_;
  engine::Transform* car_ = nullptr;
  engine::Transform* hitMark_ = nullptr;
  game::DynamiteBox* box_ = nullptr;
  game::PlayerAnimatorController* player_ = nullptr;
};

float Percentile(std::vector<float> values, float share) {
  std::sort(values.begin(), values.end());
  const float at = share * static_cast<float>(values.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(at));
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<float>(below));
}

void PrintAim(const Aim& aim) {
  if (!aim.landed) {
    std::printf(
        "aim %5.1f behind %5.1f across: from (%5.2f %4.2f %5.2f) mark (%6.2f %5.2f %6.2f), "
        "no contact\n",
        aim.behind, aim.across, aim.release.x, aim.release.y, aim.release.z, aim.mark.x, aim.mark.y,
        aim.mark.z);
    return;
  }
  const engine::Vector3 error = aim.contact - aim.mark;
  std::printf(
      "aim %5.1f behind %5.1f across: from (%5.2f %4.2f %5.2f) mark (%6.2f %5.2f %6.2f) contact "
      "(%6.2f %5.2f %6.2f) error across %6.2f along %6.2f, %6.1f px, blast %4.0f px wide\n",
      aim.behind, aim.across, aim.release.x, aim.release.y, aim.release.z, aim.mark.x, aim.mark.y,
      aim.mark.z, aim.contact.x, aim.contact.y, aim.contact.z, error.z, error.x, aim.pixels,
      aim.blastPixels);
}

void AimGrid(benchmark::State& state) {
  std::vector<float> pixels;
  std::vector<float> blasts;
  for (auto _ : state) {
    EmptyChase chase;
    for (const float behind : kBehind)
      for (const float across : chase.Row(behind)) {
        const Aim aim = chase.Throw(behind, across);
        PrintAim(aim);
        // A stick that never comes down missed by the whole screen.
        pixels.push_back(aim.landed ? aim.pixels : static_cast<float>(kScreenHeight));
        // Where the chasers keep their following distance.
        if (aim.landed && behind >= kChaseRows.x && behind <= kChaseRows.y)
          blasts.push_back(aim.blastPixels);
      }
  }
  const float median = Percentile(pixels, 0.5f);
  const float p90 = Percentile(pixels, 0.9f);
  std::printf("AIM -> median %.0f px, p90 %.0f px, %zu aims\n", median, p90, pixels.size());
  state.counters["median_px"] = median;
  state.counters["p90_px"] = p90;
  if (blasts.empty()) return;
  std::printf("BLAST -> %.0f to %.0f behind: narrowest %.0f px, median %.0f px across\n",
              kChaseRows.x, kChaseRows.y, Percentile(blasts, 0.0f), Percentile(blasts, 0.5f));
  state.counters["blast_min_px"] = Percentile(blasts, 0.0f);
}

// The chasers come and go as they do in a level; every frame each one that drives within its
// following distance of the player's car is measured.
void ChaseSize(benchmark::State& state) {
  std::vector<float> widths;
  for (auto _ : state) {
    EmptyChase chase(/*chasers=*/true);
    chase.Drive(kChaseSeconds, [&widths](const engine::Transform& player) {
      for (game::EnemyCar* car : engine::FindObjectsOfType<game::EnemyCar>()) {
        const auto* mover = car->gameObject().GetComponent<game::CarMovement>();
        if (car->destroyed || car->fakeEnemy || !mover || !mover->Animate()) continue;
        if (glm::distance(car->transform().position(), player.position()) < car->minimalDistance)
          widths.push_back(CarPixels(car->gameObject()));
      }
    });
  }
  if (widths.empty()) {
    std::printf("CHASE -> no chaser came within its following distance\n");
    return;
  }
  std::printf(
      "CHASE -> %zu sightings within the following distance: narrowest %.0f px, median "
      "%.0f px wide\n",
      widths.size(), Percentile(widths, 0.0f), Percentile(widths, 0.5f));
  state.counters["car_min_px"] = Percentile(widths, 0.0f);
}

BENCHMARK(AimGrid)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(ChaseSize)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  // Our own option goes before the benchmark library reads the rest.
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--content") == 0 && i + 1 < argc)
      contentRoot = argv[++i];
    else
      rest.push_back(argv[i]);
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());
  if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
