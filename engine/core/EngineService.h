#pragma once

#include <initializer_list>

namespace engine {

// The points of a frame where engine modules (physics, input, tweens, animators, camera, scene
// loading) do their work, in the order the frame runs them.
enum class FramePhase {
  FixedStep,        // after FixedUpdate, once per fixed step: the physics step and contacts
  Input,            // after the fixed steps: events become touches, keys and UI pointer events
  AfterTimers,      // after Update, routines and timers: tweens and delayed calls
  Animation,        // after tweens: animators sample clips and fire their events
  AfterLateUpdate,  // after LateUpdate: the camera rig places the main camera
  Render,           // last of the frame's visible work
  EndOfFrame,       // after pending destroys: a pending scene load
  WhilePaused,      // instead of the frame's game work while the application is paused
  Count
};

// A per-engine module that takes part in the frame. Services are made on first use through
// Engine::Service<T>() and torn down with their engine, after every object.
class EngineService {
 public:
  explicit EngineService(std::initializer_list<FramePhase> phases = {});
  virtual ~EngineService() = default;
  EngineService(const EngineService&) = delete;
  EngineService& operator=(const EngineService&) = delete;

  virtual void OnPhase(FramePhase /*phase*/) {}
  bool WantsPhase(FramePhase phase) const { return (phases_ >> static_cast<int>(phase)) & 1u; }

 private:
  unsigned phases_ = 0;
};

}  // namespace engine
