// The built-in player plays the first level headless, from the boot scene to its win screen:
// wall time per second of game time (how much faster than real time the game simulates), and
// the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/autoplay/AutoPlayer.h"
#include "tests/support/TempDir.h"

namespace {

// Long enough for the careful player to win the first level and start the next.
constexpr double kGameSeconds = 20.0;

void WholeLevelByTheBuiltInPlayer(benchmark::State& state) {
  double gameSeconds = 0.0;
  int wins = 0;
  for (auto _ : state) {
    engine::testing::TempDir data;
    engine::EngineConfig config;
    config.contentRoot = KORVANDEL_CONTENT_DIR;
    config.dataDir = data.path();
    config.seed = 7;
    engine::Put(config.settings, engine::setting::headless, true);
    engine::Engine game(std::move(config));
    auto& player = game.Service<game::AutoPlayer>(game::AutoPlayStyle::Careful, 7u);
    engine::SceneManager::LoadSceneImmediately(0);
    game.RunFor(kGameSeconds);
    gameSeconds += game.time().unscaledTime;
    wins += player.levelsWon();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["game_s_per_wall_s"] =
      benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
  state.counters["levels_won_per_run"] = static_cast<double>(wins) / state.iterations();
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(WholeLevelByTheBuiltInPlayer)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
