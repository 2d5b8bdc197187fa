// What drawing the game costs on this machine's GL (Mesa's llvmpipe without a GPU): a frame of
// a run at the phone's portrait sizes, with its draw calls, triangles, state changes and the
// GPU time of each pass (GL's timer queries, averaged over the frames), and the time from
// launch to the first drawn frame. Runs without a display through SDL's offscreen driver.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <random>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/flow/Singleton.h"
#include "game/run/StartGame.h"
#include "tests/support/TempDir.h"

namespace {

// The player program's pieces in its order: window first, engine, renderer, boot scene.
struct Game {
  engine::testing::TempDir data;
  std::unique_ptr<engine::GameWindow> window;
  std::unique_ptr<engine::Engine> engine;
  engine::gl::GlRenderer* renderer = nullptr;

  Game(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    window = std::make_unique<engine::GameWindow>(
        engine::WindowSettings{.width = width, .height = height, .visible = false});
    engine::EngineConfig config;
    config.contentRoot = KORVANDEL_CONTENT_DIR;
    config.dataDir = data.path();
    config.seed = 7;
    engine::Put(config.settings, engine::setting::headless, true);
    engine = std::make_unique<engine::Engine>(std::move(config));
    renderer = &engine->Service<engine::gl::GlRenderer>();
    engine::SceneManager::LoadSceneImmediately(0);
  }
  ~Game() {
    engine.reset();
    window.reset();
  }
  void Frame() {
    engine->Frame();
    renderer->Finish();
    window->Present();
  }
};

void RunFrame(benchmark::State& state) {
  Game game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!game.window->ready() || !game.renderer->ready()) {
    state.SkipWithError("no GL window");
    return;
  }
  for (int i = 0; i < 120; ++i) game.Frame();  // boot delay and the menu's fade
  game::Singleton<game::StartGame>::Instance().RunGame();
  for (int i = 0; i < 120; ++i) game.Frame();  // the car is on its way, enemies arrive
  // Timing the passes makes the GPU's work wait on the queries: only the runs that ask for it.
  const bool timePasses = state.range(2) != 0;
  if (timePasses) game.renderer->TimePasses();
  std::array<double, engine::gl::kPassCount> passes{};
  for (auto _ : state) {
    game.Frame();
    if (!timePasses) continue;
    state.PauseTiming();
    const auto times = game.renderer->LastPassTimes();
    for (std::size_t i = 0; i < passes.size(); ++i) passes[i] += times[i];
    state.ResumeTiming();
  }
  const engine::gl::GlFrameStats& last = game.renderer->lastFrame();
  state.counters["draw_calls"] = last.drawCalls;
  state.counters["triangles"] = static_cast<double>(last.triangles);
  state.counters["state_changes"] = last.stateChanges;
  state.counters["objects_made"] = last.objectsMade;
  constexpr const char* kPassNames[] = {"shadows_us", "meshes_us",  "sky_us",      "effects_us",
                                        "outline_us", "upscale_us", "interface_us"};
  static_assert(std::size(kPassNames) == engine::gl::kPassCount);
  for (std::size_t i = 0; timePasses && i < passes.size(); ++i)
    state.counters[kPassNames[i]] = passes[i] / static_cast<double>(state.iterations());
}

void LaunchToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Game game(540, 960);
    game.Frame();
    const auto end = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
}

BENCHMARK(RunFrame)
    ->Name("Render/RunFrame")
    ->ArgNames({"width", "height", "timed"})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Args({540, 960, 1})
    ->Args({1080, 1920, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LaunchToFirstFrame)
    ->Name("Render/LaunchToFirstFrame")
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
