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

// Where a service runs among the other services of the same phase, first to last. Written down
// here, once, rather than left to whichever service happened to be used first: the order is
// part of what a frame computes (platform events before the input read from them, the bodies
// drawn where the simulation has them before the camera frames them).
enum class ServiceOrder {
  // Input
  PlatformEvents,  // the window system's queue into the engine's events
  SocialSdk,       // a social overlay that covers the screen freezes the game
  Input,           // events into touches, the mouse and keys, recorded or replayed
  Interface,       // touches into pointer events on the interface
  // AfterTimers
  Tweens,
  Ads,
  TimeScale,  // slow motion set by this frame's feedbacks
  // Animation
  Animators,
  // FixedStep and AfterLateUpdate
  Physics,        // steps; after LateUpdate, bodies drawn where the simulation has them
  BuiltInPlayer,  // looks at the world and touches the screen for the next frame
  Camera,         // the rig places the main camera
  // Render
  Notifications,
  Renderer,
  // EndOfFrame
  SceneLoads,
  ProductAnalytics,
  GameAnalytics,
  // Services of tests and tools, after the game's own
  Unlisted,
};

// A per-engine module that takes part in the frame. Services are made on first use through
// Engine::Service<T>() and torn down with their engine, after every object.
class EngineService {
 public:
  // A service that takes part in no phase.
  EngineService() = default;
  EngineService(std::initializer_list<FramePhase> phases, ServiceOrder order);
  virtual ~EngineService() = default;
  EngineService(const EngineService&) = delete;
  EngineService& operator=(const EngineService&) = delete;

  virtual void OnPhase(FramePhase /*phase*/) {}
  bool WantsPhase(FramePhase phase) const { return (phases_ >> static_cast<int>(phase)) & 1u; }
  ServiceOrder order() const { return order_; }

 private:
  unsigned phases_ = 0;
  ServiceOrder order_ = ServiceOrder::Unlisted;
};

}  // namespace engine
