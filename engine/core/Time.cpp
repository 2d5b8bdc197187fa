/*
 * Gives access to the current engine's TimeState, narrowing its doubles to float on the way out.
 * While inFixedStep is set, time and deltaTime report the fixed clock; the other getters don't
 * depend on it.
 */
#include "engine/core/Time.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

TimeState& State() {
  return Engine::Current().time();
}

}  // namespace

float Time::time() {
  const TimeState& s = State();
  return static_cast<float>(s.inFixedStep ? s.fixedTime : s.time);
}

float Time::deltaTime() {
  const TimeState& s = State();
  return static_cast<float>(s.inFixedStep ? s.fixedDeltaTime : s.deltaTime);
}

float Time::unscaledTime() {
  return static_cast<float>(State().unscaledTime);
}

float Time::unscaledDeltaTime() {
  return static_cast<float>(State().unscaledDeltaTime);
}

float Time::fixedTime() {
  return static_cast<float>(State().fixedTime);
}

float Time::realtimeSinceStartup() {
  return static_cast<float>(State().unscaledTime);
}

int Time::frameCount() {
  return State().frameCount;
}

float Time::timeScale() {
  return static_cast<float>(State().timeScale);
}

void Time::timeScale(float value) {
  // Negating the comparison also refuses NaN, for which value < 0 would be false. Zero passes.
  if (!(value >= 0.0f)) {
    Log::Error("Time scale can't be negative (" + std::to_string(value) + ")");
    return;
  }
  State().timeScale = value;
}

float Time::fixedDeltaTime() {
  return static_cast<float>(State().fixedDeltaTime);
}

void Time::fixedDeltaTime(float value) {
  // Unlike the time scale, a step of zero is refused; NaN is caught by the same negated form.
  if (!(value > 0.0f)) {
    Log::Error("The fixed time step must be positive (" + std::to_string(value) + ")");
    return;
  }
  State().fixedDeltaTime = value;
}

}  // namespace engine
