// What one analytics event costs the game thread: LogCustomEvent with two properties, which
// builds the event, gives it its envelope and commits it to the durable queue before it
// returns. With no address configured nothing is sent, so only the game thread's share and
// the delivery thread's queue upkeep (trimming to capacity, checkpoints) are in the figure.

#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AmplitudeTracker.h"
#include "tests/support/TempDir.h"

namespace {

void BM_LogCustomEventWithTwoProperties(benchmark::State& state) {
  engine::testing::TempDir dir;
  {
    engine::EngineConfig config;
    config.contentRoot = KORVANDEL_CONTENT_DIR;
    config.dataDir = dir.path();
    engine::Put(config.settings, engine::setting::headless, true);
    engine::Engine engine(std::move(config));
    game::AmplitudeTracker& tracker =
        engine::GameObject::Create("AmplitudeTracker").AddComponent<game::AmplitudeTracker>();
    int attempt = 0;
    for (auto _ : state)
      tracker.LogCustomEvent("level_started", {{"level_id", "2_3"}, {"attempt", ++attempt}});
  }
}
BENCHMARK(BM_LogCustomEventWithTwoProperties)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
