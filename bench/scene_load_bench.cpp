// Loading the main scene from the authored content, and reloading it as every level attempt
// does (tear down the old scene, build the new one from the content read at the first load,
// run Awake, OnEnable and, in the next frame, Start). "objects" counts the scene's objects.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace {

constexpr int kMainScene = 1;

std::filesystem::path FreshDataDir() {
  char pattern[] = "/tmp/korvandel-bench-XXXXXX";
  return mkdtemp(pattern);
}

engine::EngineConfig Config(const std::filesystem::path& dataDir) {
  engine::EngineConfig config;
  config.contentRoot = KORVANDEL_CONTENT_DIR;
  config.dataDir = dataDir;
  return config;
}

void MainSceneFirstLoad(benchmark::State& state) {
  const std::filesystem::path data = FreshDataDir();
  for (auto _ : state) {
    engine::Engine game(Config(data));
    if (!engine::SceneManager::LoadSceneImmediately(kMainScene)) state.SkipWithError("load failed");
    state.counters["objects"] =
        static_cast<double>(engine::SceneManager::GetActiveScene().objects().size());
  }
  std::filesystem::remove_all(data);
}

void MainSceneReload(benchmark::State& state) {
  const std::filesystem::path data = FreshDataDir();
  {
    engine::Engine game(Config(data));
    engine::SceneManager::LoadSceneImmediately(kMainScene);
    for (auto _ : state) {
      engine::SceneManager::LoadScene(kMainScene);
      game.Frame();  // the load happens at the end of the frame
    }
    state.counters["objects"] =
        static_cast<double>(engine::SceneManager::GetActiveScene().objects().size());
  }
  std::filesystem::remove_all(data);
}

BENCHMARK(MainSceneFirstLoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(MainSceneReload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
