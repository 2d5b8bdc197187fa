#include "app/GameRunner.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Digest.h"
#include "app/FrameLoop.h"
#include "app/Recording.h"
#include "app/ReplaySetup.h"
#include "app/SavedState.h"

#include "engine/content/ContentWatcher.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputService.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/GameWindow.h"
#include "engine/render/FrameSettings.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/throwing/DevelopmentShortcuts.h"

namespace korvandel {
namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) {
  stopRequested = true;
}

// The window and its renderer, or nothing when the game runs headless. The window is made
// before the engine and outlives it, so the renderer (an engine service) releases its GL
// objects while the context still exists.
struct Display {
  std::unique_ptr<engine::GameWindow> window;
  engine::gl::GlRenderer* renderer = nullptr;

  // False, after its one line, when there is no display to open a window on: the game then
  // runs headless.
  bool Open(const Options& options) {
    window = std::make_unique<engine::GameWindow>(
        engine::WindowSettings{.width = options.windowWidth,
                               .height = options.windowHeight,
                               .visible = options.screenshot.empty()});
    if (window->ready()) return true;
    engine::Log::Error("RENDER ERROR -> no window (" + window->error() +
                       "): the game runs headless.");
    window.reset();
    return false;
  }
  // Once the engine exists: false when there is nothing to draw into.
  bool StartRenderer() {
    if (!window) return false;
    renderer = &engine::Engine::Current().Service<engine::gl::GlRenderer>();
    if (!renderer->ready()) renderer = nullptr;
    return renderer != nullptr;
  }
  void Present() {
    if (renderer) window->Present();
  }
  // Drawn over the game until it is empty again.
  void Notice(const std::string& line) {
    if (renderer) renderer->notice(line);
  }
};

// What is wrong with the folder --screenshot writes into, found before anything runs so a
// picture is never lost at the end of a run; empty when nothing is.
std::string ScreenshotFolderProblem(const std::filesystem::path& picture) {
  const std::filesystem::path folder = picture.parent_path();
  std::error_code failure;
  if (folder.empty() || std::filesystem::is_directory(folder, failure)) return {};
  if (std::filesystem::exists(folder, failure)) return folder.string() + " is not a folder";
  return "the folder " + folder.string() + " does not exist";
}

// What a run holds from its first frame to its end. It lives on the heap because in the browser
// the frames are made after RunGame has handed the loop to the page.
struct Run {
  Options options;
  std::optional<PreparedReplay> replay;
  // Made before the engine and gone after it.
  Display display;
  std::unique_ptr<engine::Engine> game;
  std::uint32_t seed = 0;
  std::string startState;
  std::vector<engine::RecordedInput> recorded;
  std::optional<engine::ContentWatcher> watcher;
  std::optional<double> seconds;
  double frameSeconds = 1.0 / 60;
  bool failureEndsTheRun = false;
  bool screenshotFailed = false;
  // Frames of the game, not of the loop: while the application is paused the loop goes on
  // without them, and a replay, which never pauses, plays the same frames.
  int frames = 0;

  bool screenshot() const { return !options.screenshot.empty(); }
  bool badContent() const { return failureEndsTheRun && engine::SceneManager::loadFailed(); }
  bool timedRunGoesOn() const {
    return game->time().unscaledTime < *seconds - 1e-9 && !stopRequested &&
           !game->quitRequested() && !badContent();
  }

  void Frame() {
    if (watcher) {
      const std::vector<std::string> changed = watcher->Poll(game->time().unscaledTime);
      if (!changed.empty()) engine::SceneManager::ContentChanged(changed);
    }
    display.Notice(engine::SceneManager::loadError());
    const int before = game->time().frameCount;
    game->Frame();
    frames += game->time().frameCount - before;
  }

  // One frame of whichever way the run goes; false once it is over.
  bool Step() {
    if (replay) {
      if (frames >= replay->recording.frames || stopRequested || badContent()) return false;
      Frame();
      return true;
    }
    if (seconds) {
      // Simulated time, as fast as the CPU allows.
      if (!timedRunGoesOn()) return false;
      Frame();
      // The picture is of the last frame, read before it is presented.
      if (screenshot() && !timedRunGoesOn()) {
        std::string error;
        if (!display.renderer->SaveScreenshot(options.screenshot, error)) {
          engine::Log::Error("RENDER ERROR -> screenshot: " + error);
          screenshotFailed = true;
          return false;
        }
      }
      display.Present();
      return true;
    }
    // Until stopped, at the pace of a real device.
    if (stopRequested || game->quitRequested() || badContent()) return false;
    Frame();
    display.Present();
    return true;
  }

  // A player's game runs at the game's target frame rate when it set one; replays and timed
  // runs as fast as they can.
  std::optional<std::chrono::duration<double>> Period() const {
    if (replay || seconds) return std::nullopt;
    const int target = engine::FrameSettings::targetFrameRate();
    return std::chrono::duration<double>(target > 0 ? 1.0 / target : frameSeconds);
  }

  int Finish() {
    if (screenshotFailed) return 1;
    // A run that ends on content that would not load says so, also at the window.
    int status = engine::SceneManager::loadFailed() ? 1 : 0;
    if (!options.record.empty()) {
      std::string error;
      Recording recording;
      recording.seed = seed;
      recording.fps = options.fps;
      recording.contentDigest = ContentDigest(options.contentDir);
      recording.startState = startState;
      recording.frames = frames;
      recording.development =
          options.serviceSettings.contains(std::string(game::kDevelopmentSetting.name));
      recording.events = std::move(recorded);
      if (!WriteRecording(options.record, recording, error)) {
        std::cerr << "korvandel: " << error << "\n";
        status = 1;
      }
    }
    if (replay || !options.record.empty())
      std::cout << "DIGEST -> " << SimulationDigest(options.dataDir) << std::endl;
    game->Quit();
    return status;
  }
};

// Why the run cannot start with these folders, or empty.
std::string FolderProblem(const Options& options) {
  std::error_code ignored;
  if (options.contentDir.empty())
    return "there is no content folder beside the game (../share/korvandel from the folder of "
           "its binary); give --content DIR";
  if (!std::filesystem::is_directory(options.contentDir, ignored))
    return "the content folder " + options.contentDir.string() + " does not exist";
  if (options.screenshot.empty()) return {};
  const std::string problem = ScreenshotFolderProblem(options.screenshot);
  return problem.empty() ? problem : "--screenshot: " + problem;
}

// The engine's configuration for the run: where content and saves are, its clock, its seed
// and the settings its services read.
engine::EngineConfig ConfigFor(const Run& run, bool headless) {
  const Options& options = run.options;
  engine::EngineConfig config;
  config.contentRoot = options.contentDir;
  config.dataDir = options.dataDir;
  // A player at the window lives in wall-clock time, so a slow frame is a long frame (which is
  // what dynamic resolution looks for); timed runs, recordings and replays step a fixed clock.
  const bool liveAtWindow =
      !headless && !options.seconds && !run.screenshot() && options.record.empty() && !run.replay;
  if (liveAtWindow)
    config.clock = std::make_unique<engine::SystemClock>();
  else
    config.clock = std::make_unique<engine::SteppedClock>(run.frameSeconds);
  config.seed = run.seed;
  // Services pick their null devices from this: headless runs and screenshots play no sound.
  if (headless || run.screenshot()) engine::Put(config.settings, engine::setting::headless, true);
  config.settings.insert(options.serviceSettings.begin(), options.serviceSettings.end());
  return config;
}

}  // namespace

int RunGame(const Options& requested) {
  Options options = requested;
  if (const std::string problem = FolderProblem(options); !problem.empty()) {
    std::cerr << "korvandel: " << problem << "\n";
    return 2;
  }
  auto run = std::make_shared<Run>();
  if (!options.replay.empty()) {
    std::string error;
    run->replay = PrepareReplay(options, error);
    if (!run->replay) {
      std::cerr << "korvandel: " << error << "\n";
      return 2;
    }
  }
  // A replay may have chosen the folder it plays in.
  run->options = options;
  if (run->screenshot()) {
    // Pictures are made without a display and without sound, unless the caller chose drivers.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  Display& display = run->display;
  if (!options.headless && !display.Open(options) && run->screenshot()) return 1;
  const bool headless = !display.window;
  std::signal(SIGINT, RequestStop);
  std::signal(SIGTERM, RequestStop);

  run->frameSeconds = 1.0 / options.fps;
  run->seed = options.seed.value_or(std::random_device{}());
  run->startState = SavedStateJson(options.dataDir).dump();
  run->game = std::make_unique<engine::Engine>(ConfigFor(*run, headless));
  engine::Engine& game = *run->game;
  // Reads the authored physics settings now, so a bad file is reported at start.
  game.Service<engine::PhysicsWorld>();

  // A window that cannot be drawn into has said why in its line; an empty window is no game.
  if (!headless && !display.StartRenderer()) return 1;
  // Headless, every frame's draw list is built all the same and drawn nowhere.
  if (headless) game.Service<engine::NullRenderer>();

  if (!options.record.empty())
    game.Service<engine::InputService>().Record(
        [run = run.get()](const engine::RecordedInput& input) { run->recorded.push_back(input); });
  if (run->replay) game.Service<engine::InputService>().Replay(run->replay->recording.events);
  if (options.autoplay) game.Service<game::AutoPlayer>(*options.autoplay, run->seed);
  // A scene that fails to load ends a run without a window, with its one error line. At the
  // window the line is shown over the scene before, which plays on; with --watch the next good
  // edit loads.
  run->failureEndsTheRun = !display.renderer && !options.watch;
  if (!engine::SceneManager::LoadSceneImmediately(0) && run->failureEndsTheRun) return 1;

  if (options.watch) run->watcher.emplace(options.contentDir);
  run->seconds =
      options.seconds ? options.seconds : (run->screenshot() ? std::optional(3.0) : std::nullopt);
  return RunFrames({.frame = [run] { return run->Step(); },
                    .period = [run] { return run->Period(); },
                    .paused = [run] { return run->game->applicationPaused(); },
                    .finish = [run] { return run->Finish(); }});
}

}  // namespace korvandel
