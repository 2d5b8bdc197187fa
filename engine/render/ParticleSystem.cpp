/*
 * Runs the emitter on its own clock: each update advances it, drops expired particles from the
 * front of the queue, then emits new ones at the back. Play and Stop only switch emission and
 * reset its state; the clock runs on through both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void ParticleSystem::Play() {
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0.0;
  emitCarry_ = 0.0;
}

void ParticleSystem::Stop() {
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Awake() {
  if (playOnAwake_) Play();
}

void ParticleSystem::Update() {
  const float delta = Time::deltaTime();
  // The clock moves first, so expiry and the deaths set in Emit both use this frame's time.
  clock_ += delta;
  while (!particles_.empty() && Reached(clock_, particles_.front().death)) particles_.pop_front();
  if (emitting_) Emit(delta);
}

void ParticleSystem::Emit(float delta) {
  double emitting = delta;
  cycleTime_ += delta;
  // With a duration of 5, a 0.05 s frame ending at 5.02 emits for 0.03 s.
  if (!looping_ && cycleTime_ >= duration_) {
    // Only the part of this frame before the end of the cycle emits.
    emitting = std::max(0.0, delta - (cycleTime_ - duration_));
    emitting_ = false;
  } else if (looping_ && duration_ > 0.0f) {
    // Keeps the overshoot, so 5.02 of 5 starts the next cycle at 0.02.
    cycleTime_ = std::fmod(cycleTime_, static_cast<double>(duration_));
  }
  // At 10 per second a 0.25 s frame owes 2.5: two now, 0.5 carried over.
  emitCarry_ += emitting * std::max(0.0f, rateOverTime_);
  const double whole = std::floor(emitCarry_);
  emitCarry_ -= whole;
  // Particles beyond the limit are dropped, not owed later.
  for (int i = 0; i < static_cast<int>(whole) && particleCount() < maxParticles_; ++i)
    particles_.push_back({clock_ + startLifetime_, emitted_++});
}

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& type) {
  type.Field("duration", &ParticleSystem::duration_)
      .Field("looping", &ParticleSystem::looping_)
      .Field("rateOverTime", &ParticleSystem::rateOverTime_)
      .Field("startLifetime", &ParticleSystem::startLifetime_)
      .Field("maxParticles", &ParticleSystem::maxParticles_)
      .Field("startSpeed", &ParticleSystem::startSpeed_)
      .Field("startSize", &ParticleSystem::startSize_)
      .Field("startColor", &ParticleSystem::startColor_)
      .Field("additive", &ParticleSystem::additive_)
      .Field("playOnAwake", &ParticleSystem::playOnAwake_)
      .Method("Play", &ParticleSystem::Play)
      .Method("Stop", &ParticleSystem::Stop);
}

namespace {
const ComponentRegistration<ParticleSystem> registration{"ParticleSystem"};
}  // namespace

}  // namespace engine
