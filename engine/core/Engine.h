#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/EngineService.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"

namespace engine {

class World;
class RoutineScheduler;
class TimerScheduler;

struct EngineConfig {
  std::filesystem::path contentRoot;  // the content/ folder
  std::filesystem::path dataDir;      // saved state
  std::unique_ptr<Clock> clock;       // a SteppedClock at 60 frames a second when empty
  std::uint32_t seed = 5489u;
  // Settings of the player program that engine services read (engine/core/Settings.h); the
  // game's own configuration is authored content, not here.
  SettingValues settings;
};

// One running game: its world of objects, its clocks, routines, timers and services. Exactly
// one engine exists at a time; the static facades (Time, SceneManager, ...) reach it through
// Current().
class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool Exists();

  // Runs one frame in the documented order.
  void Frame();
  void RunFrames(int count);
  // Runs frames until `seconds` of clock time have passed since this call.
  void RunFor(double seconds);

  // Delivers the application's pause state to every behaviour that listens for it. While the
  // application is paused (its window lost the focus, a phone sent it to the background), a
  // frame only listens to the platform (WhilePaused) and draws what is there (Render): no
  // frame of the game runs and none is counted, and no time passes for it, so it carries on
  // as if the pause had not happened.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return paused_; }
  // The player's own pause (a pause menu): frames go on, so the menu answers, but the game's
  // clocks, scaled and real, stand still, so nothing that runs on time moves meanwhile.
  void HoldTime(bool held) { timeHeld_ = held; }
  bool timeHeld() const { return timeHeld_; }
  // Sends OnApplicationQuit, then asks the loop owner to stop.
  void Quit();
  bool quitRequested() const { return quitRequested_; }

  const EngineConfig& config() const { return config_; }
  Clock& clock() { return *config_.clock; }
  TimeState& time() { return time_; }
  World& world() { return *world_; }
  RoutineScheduler& routines() { return *routines_; }
  TimerScheduler& timers() { return *timers_; }

  // The engine's service of type S, made on first use from `arguments`.
  template <typename S, typename... Arguments>
  S& Service(Arguments&&... arguments) {
    const std::type_index key(typeid(S));
    auto found = serviceIndex_.find(key);
    if (found != serviceIndex_.end()) return static_cast<S&>(*services_[found->second]);
    auto service = std::make_unique<S>(std::forward<Arguments>(arguments)...);
    S& result = *service;
    serviceIndex_.emplace(key, services_.size());
    services_.push_back(std::move(service));
    JoinPhases(result);
    return result;
  }
  template <typename S>
  S* FindService() {
    auto found = serviceIndex_.find(std::type_index(typeid(S)));
    return found == serviceIndex_.end() ? nullptr : static_cast<S*>(services_[found->second].get());
  }

 private:
  void AdvanceClocks();
  void RunFixedSteps();
  void RunPhase(FramePhase phase);
  // Puts a new service into the lists of the phases it takes part in, in its order.
  void JoinPhases(EngineService& service);

  EngineConfig config_;
  TimeState time_;
  double lastTick_ = 0.0;
  double stoppedSeconds_ = 0.0;  // clock time that passed while paused or held
  bool paused_ = false;
  bool timeHeld_ = false;
  bool quitRequested_ = false;
  std::vector<std::unique_ptr<EngineService>> services_;
  std::unordered_map<std::type_index, std::size_t> serviceIndex_;
  std::array<std::vector<EngineService*>, static_cast<std::size_t>(FramePhase::Count)> phases_;
  // The phase being run and the place in its list, which a service made meanwhile may move.
  FramePhase runningPhase_ = FramePhase::Count;
  std::size_t runningAt_ = 0;
  std::unique_ptr<World> world_;
  std::unique_ptr<RoutineScheduler> routines_;
  std::unique_ptr<TimerScheduler> timers_;
};

}  // namespace engine
