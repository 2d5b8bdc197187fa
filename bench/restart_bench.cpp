// How long a player waits from the failure screen's RESTART to being back in a driving car, and
// how much of that wait the screen is dark. The player's way through it: tap RESTART, wait for
// the level to load again, tap PLAY as soon as the menu can be read (the screen fader lets at
// least half of it through), and wait for the car to drive off.
//
// Headless/RestartToDrive steps the clock at 60 frames a second, so its seconds are a device's;
// Window/RestartToDrive draws every frame with GL (SDL's offscreen driver) on the wall clock, as
// the window does, and reads each frame back to count the dark ones (the reads are part of its
// time). Ads are off: the interstitial that may come after RESTART has its own pace.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/Singleton.h"
#include "game/run/StartGame.h"
#include "game/ui/UIController.h"
#include "game/world/CarMovement.h"
#include "tests/support/TempDir.h"

namespace {

constexpr std::int64_t kFinger = 1;
// A frame darker than this on average (0 to 255) reads as a black screen.
constexpr double kDarkFrame = 24.0;
// The fader over the whole screen lets half through: the menu can be read.
constexpr float kReadable = 0.5f;
// A fader at least this opaque covers the screen.
constexpr float kCovered = 0.9f;
constexpr int kGiveUpAfterFrames = 6000;

engine::GameObject* Find(std::string_view name) {
  return engine::Engine::Current().world().FindNamed(name);
}

float FaderAlpha() {
  engine::GameObject* fader = Find("ScreenFader");
  return fader ? fader->GetComponent<engine::CanvasGroup>()->alpha() : 0.0f;
}

bool Shown(std::string_view name) {
  engine::GameObject* object = Find(name);
  return object && object->activeInHierarchy();
}

bool CarDrives() {
  engine::GameObject* car = Find("PlayerCar");
  return car && car->GetComponent<game::CarMovement>()->Animate();
}

// The game as the player program builds it: without a window, or with one and its renderer.
class Game {
 public:
  explicit Game(bool window) {
    engine::EngineConfig config;
    config.contentRoot = KORVANDEL_CONTENT_DIR;
    config.dataDir = data_.path();
    config.seed = 7;
    engine::Put(config.settings, engine::setting::headless, true);
    engine::Put(config.settings, engine::setting::noAds, true);
    if (window) {
      setenv("SDL_VIDEODRIVER", "offscreen", 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      window_ = std::make_unique<engine::GameWindow>(
          engine::WindowSettings{.width = 540, .height = 960, .visible = false});
      config.clock = std::make_unique<engine::SystemClock>();
    }
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    if (window_ && window_->ready()) renderer_ = &engine_->Service<engine::gl::GlRenderer>();
    engine::SceneManager::LoadSceneImmediately(0);
  }
  ~Game() {
    engine_.reset();
    window_.reset();
  }

  bool drawable() const { return !window_ || (renderer_ && renderer_->ready()); }
  double now() const { return engine_->time().unscaledTime; }

  void Frame() {
    engine_->Frame();
    if (!renderer_) return;
    renderer_->Finish();
    window_->Present();
  }
  // The last frame drawn, dark enough to read as black.
  bool DarkFrame() const {
    const std::vector<unsigned char> pixels = renderer_->ReadPixels();
    double sum = 0.0;
    for (std::size_t i = 0; i < pixels.size(); i += 4)
      sum += 0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2];
    return sum / static_cast<double>(pixels.size() / 4) < kDarkFrame;
  }
  bool drawn() const { return renderer_ != nullptr; }

 private:
  engine::testing::TempDir data_;
  std::unique_ptr<engine::GameWindow> window_;
  std::unique_ptr<engine::Engine> engine_;
  engine::gl::GlRenderer* renderer_ = nullptr;
};

struct Wait {
  double seconds = 0.0;
  int frames = 0;
};

struct Timeline {
  Wait toReload, toPlay, toDrive;
  int coveredFrames = 0;  // the screen fader hides the game
  int darkFrames = 0;     // what was drawn reads as black
  double reloadFrameMs = 0.0;
};

// Steps the game and taps for the player, counting the frames and seconds of each leg of the
// way back and the frames in which the player sees no game.
class Stopwatch {
 public:
  Stopwatch(Game& game, Timeline& timeline)
      : game_(game), timeline_(timeline), start_(game.now()) {}

  // Frames until `done`; false when it never comes.
  template <typename Condition>
  bool StepUntil(Condition done) {
    while (!done()) {
      if (frames_ > kGiveUpAfterFrames) return false;
      Step();
    }
    return true;
  }
  void Tap(std::string_view element) {
    const engine::Vector2 at =
        engine::RectTransform::Of(*Find(element)).PixelAdjustedRect().center();
    engine::InputInjector::TouchDown(kFinger, at);
    Step();
    engine::InputInjector::TouchUp(kFinger, at);
    Step();
  }
  void EndLeg(Wait& wait) {
    wait = {game_.now() - start_, frames_};
    start_ = game_.now();
    frames_ = 0;
  }
  double lastFrameMs() const { return lastFrameMs_; }

 private:
  void Step() {
    const auto begin = std::chrono::steady_clock::now();
    game_.Frame();
    lastFrameMs_ =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    ++frames_;
    if (FaderAlpha() >= kCovered) ++timeline_.coveredFrames;
    if (game_.drawn() && game_.DarkFrame()) ++timeline_.darkFrames;
  }

  Game& game_;
  Timeline& timeline_;
  double start_;
  int frames_ = 0;
  double lastFrameMs_ = 0.0;
};

// From the tap on RESTART to the car driving again; false when a step never came.
bool RestartToDrive(Game& game, Timeline& timeline) {
  Timeline ignored;
  Stopwatch setup(game, ignored);
  const auto restartShown = [] {
    engine::GameObject* screen = Find("RestartScreen");
    return screen && screen->GetComponent<engine::CanvasGroup>()->alpha() >= 1.0f;
  };
  if (!setup.StepUntil([] { return Shown("PlayButton"); })) return false;
  setup.Tap("PlayButton");
  if (!setup.StepUntil(CarDrives)) return false;
  game::Singleton<game::UIController>::Instance().EnableRestartUI();
  if (!setup.StepUntil(restartShown)) return false;
  const engine::Ref<game::StartGame> before(game::Singleton<game::StartGame>::Instance());
  setup.Tap("RestartButton");

  Stopwatch watch(game, timeline);
  if (!watch.StepUntil([&before] { return !before; })) return false;
  timeline.reloadFrameMs = watch.lastFrameMs();
  watch.EndLeg(timeline.toReload);
  if (!watch.StepUntil([] { return Shown("PlayButton") && FaderAlpha() <= kReadable; }))
    return false;
  watch.EndLeg(timeline.toPlay);
  watch.Tap("PlayButton");
  if (!watch.StepUntil(CarDrives)) return false;
  watch.EndLeg(timeline.toDrive);
  return true;
}

void Report(benchmark::State& state, const Timeline& sum) {
  const double runs = static_cast<double>(state.iterations());
  const auto average = [runs](double value) { return value / runs; };
  state.counters["reload_s"] = average(sum.toReload.seconds);
  state.counters["menu_readable_s"] = average(sum.toPlay.seconds);
  state.counters["boarding_s"] = average(sum.toDrive.seconds);
  state.counters["restart_to_drive_s"] =
      average(sum.toReload.seconds + sum.toPlay.seconds + sum.toDrive.seconds);
  state.counters["restart_to_drive_frames"] =
      average(sum.toReload.frames + sum.toPlay.frames + sum.toDrive.frames);
  state.counters["covered_frames"] = average(sum.coveredFrames);
  state.counters["reload_frame_ms"] = average(sum.reloadFrameMs);
}

void Accumulate(Timeline& sum, const Timeline& one) {
  for (auto [total, part] :
       {std::pair{&sum.toReload, one.toReload}, std::pair{&sum.toPlay, one.toPlay},
        std::pair{&sum.toDrive, one.toDrive}}) {
    total->seconds += part.seconds;
    total->frames += part.frames;
  }
  sum.coveredFrames += one.coveredFrames;
  sum.darkFrames += one.darkFrames;
  sum.reloadFrameMs += one.reloadFrameMs;
}

void Measure(benchmark::State& state, bool window) {
  Timeline sum;
  for (auto _ : state) {
    Game game(window);
    if (!game.drawable()) {
      state.SkipWithError("no GL window");
      return;
    }
    Timeline one;
    if (!RestartToDrive(game, one)) {
      state.SkipWithError("the run never got back into a driving car");
      return;
    }
    Accumulate(sum, one);
  }
  Report(state, sum);
  if (window)
    state.counters["dark_frames"] = sum.darkFrames / static_cast<double>(state.iterations());
}

BENCHMARK_CAPTURE(Measure, Headless, false)
    ->Name("Headless/RestartToDrive")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Measure, Window, true)
    ->Name("Window/RestartToDrive")
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
