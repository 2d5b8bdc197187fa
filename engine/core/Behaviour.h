#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

// A component with an enabled flag and the engine's callbacks. Overrides of the callbacks must
// be public: the engine finds them at compile time and visits only the behaviours that have
// them.
class Behaviour : public Component {
 public:
  Behaviour() = default;
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void enabled(bool value);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Routines run until they end, are stopped, or this behaviour is destroyed or its object
  // deactivated. The routine runs up to its first wait at once.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  // Timers call a registered method of this behaviour by name, on scaled time.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float period);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  CallbackMask callbacks() const { return callbacks_; }

 private:
  friend class GameObject;
  friend class World;
  friend class BehaviourLists;

  CallbackMask callbacks_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableDelivered_ = false;  // OnEnable ran and OnDisable has not yet
  // Where this behaviour sits in each of the engine's callback lists, -1 when absent.
  std::array<int, 6> listSlots_{-1, -1, -1, -1, -1, -1};
};

}  // namespace engine
