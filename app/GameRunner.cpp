#include "app/GameRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <random>
#include <thread>

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace korvandel {
namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
  stopRequested = true;
}

}  // namespace

int RunGame(const Options& options) {
  if (!options.headless) engine::Log::Info("There is no renderer yet: the game runs headless.");

  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);

  const double frameSeconds = 1.0 / options.fps;
  engine::EngineConfig config;
  config.contentRoot = options.contentDir;
  config.dataDir = options.dataDir;
  config.clock = std::make_unique<engine::SteppedClock>(frameSeconds);
  config.seed = options.seed.value_or(std::random_device{}());
  // Until there is a renderer every run is headless; services pick their null devices from this.
  config.settings.emplace("headless", "1");
  config.settings.insert(options.serviceSettings.begin(), options.serviceSettings.end());
  engine::Engine game(std::move(config));
  // Reads the authored physics settings now, so a bad file is reported at start.
  game.Service<engine::PhysicsWorld>();

  if (!engine::SceneManager::LoadSceneImmediately(0)) return 1;

  if (options.seconds) {
    // Simulated time, as fast as the CPU allows.
    while (game.time().unscaledTime < *options.seconds - 1e-9 && !stopRequested &&
           !game.quitRequested())
      game.Frame();
  } else {
    // Until stopped, at the pace of a real device.
    auto next = std::chrono::steady_clock::now();
    const auto frame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(frameSeconds));
    while (!stopRequested && !game.quitRequested()) {
      game.Frame();
      next += frame;
      std::this_thread::sleep_until(next);
    }
  }
  game.Quit();
  return 0;
}

}  // namespace korvandel
