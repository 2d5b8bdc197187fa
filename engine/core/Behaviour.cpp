/*
 * Ties a behaviour to the current engine: enabled changes go to the world, coroutines to the
 * routine scheduler and named calls to the timer scheduler. The behaviour passes itself along as
 * the owner, which is how the stop-all and cancel calls pick out its own entries.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/TimerScheduler.h"
#include "engine/core/World.h"

namespace engine {

Behaviour::~Behaviour() = default;

void Behaviour::enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // On an object that is not live only the flag is stored.
  if (gameObject().isLive()) Engine::Current().world().RefreshBehaviour(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  // Follows the delivered callbacks, not the flag, so it can differ from enabled().
  return enableDelivered_;
}

RoutineId Behaviour::StartCoroutine(Routine routine) {
  // The enabled flag is not tested: a disabled behaviour on an active object can still start a
  // routine.
  if (!gameObject().isLive() || !gameObject().activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + gameObject().name() +
               "' is inactive");
    return 0;
  }
  return Engine::Current().routines().Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineId id) {
  Engine::Current().routines().Stop(id);
}

void Behaviour::StopAllCoroutines() {
  Engine::Current().routines().StopAll(*this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
  Engine::Current().timers().Schedule(*this, method, delay, -1.0);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float period) {
  Engine::Current().timers().Schedule(*this, method, delay, period);
}

void Behaviour::CancelInvoke(std::string_view method) {
  Engine::Current().timers().Cancel(*this, method);
}

void Behaviour::CancelInvoke() {
  Engine::Current().timers().CancelAll(*this);
}

bool Behaviour::IsInvoking(std::string_view method) const {
  return Engine::Current().timers().IsScheduled(*this, method);
}

}  // namespace engine
