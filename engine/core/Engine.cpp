/*
 * Runs a game frame by frame: clocks advance first, then the world's callbacks, routines and
 * timers run in a fixed order, with the service phases between them. Services enter the phase
 * lists as they are made, so a list may grow while it is being run. A file-level pointer to the
 * one engine is what static code reaches it through.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/World.h"

namespace engine {
namespace {

Engine* current = nullptr;

}  // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  if (current) {
    Log::Error("ENGINE ERROR -> only one engine may exist at a time");
    std::abort();
  }
  current = this;
  if (!config_.clock) config_.clock = std::make_unique<SteppedClock>();
  Random::InitState(config_.seed);
  routines_ = std::make_unique<RoutineScheduler>(time_);
  timers_ = std::make_unique<TimerScheduler>(time_);
  // The world takes references to both schedulers, so it is made after them and torn down before
  // them.
  world_ = std::make_unique<World>(time_, *routines_, *timers_);
}

Engine::~Engine() {
  // Objects go first, while the services their OnDestroy may use still exist; services go in
  // the reverse of the order they were made.
  world_->UnloadAll();
  world_.reset();
  timers_.reset();
  routines_.reset();
  // The lists hold plain pointers to the services, so they are emptied before any service is
  // destroyed.
  for (auto& list : phases_) list.clear();
  while (!services_.empty()) services_.pop_back();
  // Cleared last, so Current() still works in OnDestroy and in the destructors of services.
  current = nullptr;
}

Engine& Engine::Current() {
  if (!current) {
    Log::Error("ENGINE ERROR -> no engine is running");
    std::abort();
  }
  return *current;
}

bool Engine::Exists() {
  return current != nullptr;
}

void Engine::AdvanceClocks() {
  const double now = config_.clock->Tick();
  // A clock that steps backwards counts as no time passed.
  const double elapsed = std::max(0.0, now - lastTick_);
  lastTick_ = now;
  const bool stopped = paused_ || timeHeld_;
  if (stopped) stoppedSeconds_ += elapsed;
  time_.unscaledDeltaTime = stopped ? 0.0 : elapsed;
  // With the clock at 10 s, 3 of them paused or held, this gives 7.
  time_.unscaledTime = now - stoppedSeconds_;
  // The cap comes before the scale: an overlong frame at a time scale of 0.5 advances the game by
  // half the maximum.
  time_.deltaTime =
      std::min(time_.unscaledDeltaTime, double{Time::maximumDeltaTime}) * time_.timeScale;
  time_.time += time_.deltaTime;
  if (!paused_) ++time_.frameCount;
}

void Engine::RunFixedSteps() {
  time_.fixedAccumulator += time_.deltaTime;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
  // frame. The step must be above zero, or the loop would not end.
  while (time_.fixedAccumulator >= time_.fixedDeltaTime) {
    time_.fixedAccumulator -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = true;
    world_->RunFixedUpdate();
    RunPhase(FramePhase::FixedStep);
    time_.inFixedStep = false;
  }
}

void Engine::RunPhase(FramePhase phase) {
  const FramePhase outer = runningPhase_;
  const std::size_t outerAt = runningAt_;
  std::vector<EngineService*>& list = phases_[static_cast<std::size_t>(phase)];
  runningPhase_ = phase;
  // Walks by index because a service made inside OnPhase may insert into this list and invalidate
  // iterators. The outer phase and place are put back afterwards, so a phase may run inside
  // another.
  for (runningAt_ = 0; runningAt_ < list.size(); ++runningAt_) list[runningAt_]->OnPhase(phase);
  runningPhase_ = outer;
  runningAt_ = outerAt;
}

void Engine::JoinPhases(EngineService& service) {
  for (std::size_t phase = 0; phase < phases_.size(); ++phase) {
    if (!service.WantsPhase(static_cast<FramePhase>(phase))) continue;
    std::vector<EngineService*>& list = phases_[phase];
    // After the services of the same order made before it.
    const auto at = std::upper_bound(
        list.begin(), list.end(), service.order(),
        [](ServiceOrder order, const EngineService* other) { return order < other->order(); });
    // Taken before the insert invalidates `at`. If the service at place 2 is running and a new one
    // goes in at 1, the running one moves to 3; without the step below, the loop would run it
    // twice.
    const auto index = static_cast<std::size_t>(at - list.begin());
    list.insert(at, &service);
    // Made while its phase runs: the service in hand stays the one in hand.
    if (static_cast<std::size_t>(runningPhase_) == phase && index <= runningAt_) ++runningAt_;
  }
}

void Engine::Frame() {
  // Comes before the pause check, so that paused time is added to stoppedSeconds_.
  AdvanceClocks();
  if (paused_) {
    RunPhase(FramePhase::WhilePaused);
    RunPhase(FramePhase::Render);
    return;
  }
  world_->RunStarts();
  RunFixedSteps();
  RunPhase(FramePhase::Input);
  world_->RunUpdate();
  routines_->Resume();
  timers_->Run();
  RunPhase(FramePhase::AfterTimers);
  RunPhase(FramePhase::Animation);
  world_->RunLateUpdate();
  RunPhase(FramePhase::AfterLateUpdate);
  RunPhase(FramePhase::Render);
  world_->ProcessDestroys();
  RunPhase(FramePhase::EndOfFrame);
}

void Engine::RunFrames(int count) {
  for (int i = 0; i < count && !quitRequested_; ++i) Frame();
}

// The 1e-9 absorbs rounding: sixty ticks of 1/60 may add up to just under 1, which would otherwise
// cost an extra frame.
void Engine::RunFor(double seconds) {
  // On the clock's own time: a paused game's clocks stand still, the clock's do not.
  const double end = lastTick_ + seconds - 1e-9;
  while (lastTick_ < end && !quitRequested_) Frame();
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused_ == paused) return;
  paused_ = paused;
  world_->BroadcastPause(paused);
}

void Engine::Quit() {
  if (quitRequested_) return;
  world_->BroadcastQuit();
  quitRequested_ = true;
}

}  // namespace engine
