// The road and the chase in the real main scene, headless: the cost of one frame with none, ten
// and thirty enemy cars and their gunmen on the road, of the finds made every frame, a minute of
// game time, and whether a long drive stays bounded in live objects and memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/World.h"
#include "engine/render/MeshGather.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"
#include "game/world/EnemyController.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kMainScene = 1;
constexpr double kFrameSeconds = 1.0 / 60.0;

// Resident memory now and at its peak, in MiB.
double ResidentMiB() {
  long pages = 0;
  long resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}
double PeakMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The main scene at a level of the third stage that asks for ten kills, with the player's car
// switched on as the run does; nothing is thrown, so the chase goes on.
class Run {
 public:
  Run() {
    engine::EngineConfig config;
    config.contentRoot = KORVANDEL_CONTENT_DIR;
    config.dataDir = data_.path();
    config.clock = std::make_unique<engine::SteppedClock>(kFrameSeconds);
    engine_ = std::make_unique<engine::Engine>(std::move(config));
    engine::SaveStore& store = engine::CurrentSaveStore();
    store.SaveInt(game::Saves::STAGE_SAVEKEY, 2);
    store.SaveInt(game::Saves::LEVEL_SAVEKEY, 1);
    loaded_ = engine::SceneManager::LoadSceneImmediately(kMainScene);
    engine_->Frame();
    if (loaded_)
      Controller().playerCarTransform->gameObject().GetComponent<game::CarMovement>()->Animate(
          true);
  }

  bool loaded() const { return loaded_; }
  static game::EnemyController& Controller() {
    return game::Singleton<game::EnemyController>::Instance();
  }
  // Regular cars at once, coming up from behind.
  void SpawnCars(int count) {
    game::EnemyController& enemies = Controller();
    enemies.maxEnemys = count;
    const engine::Vector3 player = enemies.playerCarTransform->position();
    for (int i = 0; i < count; ++i) {
      // The level asks for fewer cars than the busiest chase measured here.
      enemies.generatedEnemysCount = 0;
      enemies.SpawnRandomEnemy(player - engine::Vector3(20.0f + 8.0f * i, 0.0f, 0.0f), true);
    }
    enemies.generatedEnemysCount = count;
  }
  void Frame() { engine_->Frame(); }
  void RunFor(double seconds) { engine_->RunFor(seconds); }
  std::size_t LiveObjects() const { return engine_->world().LiveObjects().size(); }

 private:
  engine::testing::TempDir data_;
  std::unique_ptr<engine::Engine> engine_;
  bool loaded_ = false;
};

// Cars swerved in and chasing, their gunmen on their timers.
std::unique_ptr<Run> Chase(benchmark::State& state, int cars) {
  auto run = std::make_unique<Run>();
  if (!run->loaded()) {
    state.SkipWithError("the main scene did not load");
    return nullptr;
  }
  run->SpawnCars(cars);
  run->RunFor(1.0);
  return run;
}

void FrameWithEnemyCars(benchmark::State& state) {
  const std::unique_ptr<Run> run = Chase(state, static_cast<int>(state.range(0)));
  if (!run) return;
  for (auto _ : state) run->Frame();
  state.counters["live_objects"] = static_cast<double>(run->LiveObjects());
  state.counters["enemy_cars"] = static_cast<double>(Run::Controller().spawnedEnemys.size());
}

// What the built-in player, the indicator and the renderer ask of the world every frame: every
// enemy car in the chase, and every renderer of any kind.
template <typename T>
void FindEvery(benchmark::State& state) {
  const std::unique_ptr<Run> run = Chase(state, 10);
  if (!run) return;
  for (auto _ : state) benchmark::DoNotOptimize(engine::FindObjectsOfType<T>());
  state.counters["live_objects"] = static_cast<double>(run->LiveObjects());
}

// The renderers' front end on the chase: the whole frame's draw list (meshes, effects, the
// interface), and the meshes alone.
void DrawListOfTheChase(benchmark::State& state) {
  const std::unique_ptr<Run> run = Chase(state, 10);
  if (!run) return;
  engine::NullRenderer& renderer = engine::Engine::Current().Service<engine::NullRenderer>();
  for (auto _ : state) renderer.OnPhase(engine::FramePhase::Render);
  state.counters["mesh_instances"] = static_cast<double>(renderer.lastFrame().MeshInstances());
  state.counters["interface_quads"] = static_cast<double>(renderer.lastFrame().InterfaceQuads());
  state.counters["text_runs"] = static_cast<double>(renderer.lastFrame().TextRuns());
}

void MeshesOfTheChase(benchmark::State& state) {
  const std::unique_ptr<Run> run = Chase(state, 10);
  if (!run) return;
  std::vector<engine::MeshBatch> opaque, casters;
  engine::MeshBatches opaqueBatches(opaque), casterBatches(casters);
  for (auto _ : state) {
    opaqueBatches.Clear();
    casterBatches.Clear();
    engine::GatherMeshes(opaqueBatches, casterBatches);
    benchmark::DoNotOptimize(opaque.data());
  }
  state.counters["batches"] = static_cast<double>(opaque.size());
}

void MinuteOfDriving(benchmark::State& state) {
  for (auto _ : state) {
    Run run;
    if (!run.loaded()) return state.SkipWithError("the main scene did not load");
    run.RunFor(60.0);
    state.counters["live_objects"] = static_cast<double>(run.LiveObjects());
  }
  state.counters["peak_MiB"] = PeakMiB();
}

void TenMinutesAgainstOne(benchmark::State& state) {
  for (auto _ : state) {
    Run run;
    if (!run.loaded()) return state.SkipWithError("the main scene did not load");
    run.RunFor(60.0);
    state.counters["objects_1min"] = static_cast<double>(run.LiveObjects());
    state.counters["resident_MiB_1min"] = ResidentMiB();
    run.RunFor(540.0);
    state.counters["objects_10min"] = static_cast<double>(run.LiveObjects());
    state.counters["resident_MiB_10min"] = ResidentMiB();
  }
  state.counters["peak_MiB"] = PeakMiB();
}

BENCHMARK(FrameWithEnemyCars)->Arg(0)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);
BENCHMARK(FindEvery<game::EnemyCar>)->Name("FindEveryEnemyCar")->Unit(benchmark::kMicrosecond);
BENCHMARK(FindEvery<engine::MeshRenderer>)
    ->Name("FindEveryRenderer")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawListOfTheChase)->Unit(benchmark::kMicrosecond);
BENCHMARK(MeshesOfTheChase)->Unit(benchmark::kMicrosecond);
BENCHMARK(MinuteOfDriving)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(TenMinutesAgainstOne)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
