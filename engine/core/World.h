#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BehaviourLists.h"
#include "engine/core/Object.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class RoutineScheduler;
class Scene;
class TimerScheduler;
struct TimeState;

// The loaded scenes and the lifecycle of everything in them: Awake/OnEnable/Start, the
// per-frame callbacks, deactivation, deferred destruction and objects kept across loads.
class World {
 public:
  World(TimeState& time, RoutineScheduler& routines, TimerScheduler& timers);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  Scene& activeScene() { return *active_; }
  // Holds the objects marked with DontDestroyOnLoad.
  Scene& persistentScene() { return *persistent_; }

  GameObject& CreateObject(std::string name);
  // Makes `objects` (created detached, in file order) live in `scene`, then runs Awake and
  // OnEnable on each in that order.
  void Adopt(Scene& scene, std::vector<std::unique_ptr<GameObject>> objects);
  // Tears down every object of the active scene and makes a new, empty active scene.
  Scene& ReplaceActiveScene(std::string name, int buildIndex);
  void Destroy(Object& object, double delaySeconds);
  void DontDestroyOnLoad(GameObject& object);
  // Every object of the loaded scenes that is not being torn down, in creation order.
  std::vector<GameObject*> LiveObjects() const;
  // The first of those called `name`, active or not; null when there is none.
  GameObject* FindNamed(std::string_view name) const;
  // Whether the end of this frame destroys `component`: it, its object or an ancestor of its
  // object is due. Lets systems drop a destroyed thing at once rather than a frame later.
  bool IsDestroyPending(const Component& component) const;
  bool HasPendingDestroys() const { return !pendingDestroys_.empty(); }

  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void BroadcastPause(bool paused);
  void BroadcastQuit();
  void ProcessDestroys();
  void UnloadAll();

  // Hooks for GameObject and Behaviour.
  void OnBehaviourAttached(Behaviour& behaviour);
  void RefreshBehaviour(Behaviour& behaviour);
  void RefreshSubtree(GameObject& object);
  void OnParentChanged(GameObject& object);

 private:
  struct DelayedDestroy {
    HandleId target;
    double due;
  };

  void RefreshObject(GameObject& object);
  void TearDown(GameObject& object);
  void TearDown(Behaviour& behaviour);
  void DestroyNow(Object& object);
  void DestroyComponentNow(Component& component);
  void ReleaseDying();
  void MoveToScene(GameObject& object, Scene& scene);

  TimeState& time_;
  RoutineScheduler& routines_;
  TimerScheduler& timers_;
  BehaviourLists lists_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<HandleId> pendingDestroys_;
  std::vector<DelayedDestroy> delayedDestroys_;
};

}  // namespace engine
