#pragma once

#include <deque>

#include "engine/core/Behaviour.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A particle emitter. Headless it keeps only the state the game can see: whether it plays and
// how many particles are alive. Emission runs for `duration` seconds of scaled time, again and
// again when looping; each particle lives `startLifetime` seconds.
class ParticleSystem : public Behaviour {
 public:
  // Starts emitting from the beginning of a cycle; a system already emitting goes on as it is.
  void Play();
  // Stops emitting and clears the particles.
  void Stop();
  // Emitting, or particles from the last emission still alive.
  bool isPlaying() const { return emitting_ || !deaths_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(deaths_.size()); }

  float duration() const { return duration_; }
  void duration(float seconds) { duration_ = seconds; }
  bool looping() const { return looping_; }
  void looping(bool value) { looping_ = value; }
  float rateOverTime() const { return rateOverTime_; }
  void rateOverTime(float perSecond) { rateOverTime_ = perSecond; }
  float startLifetime() const { return startLifetime_; }
  void startLifetime(float seconds) { startLifetime_ = seconds; }

  void Update() override;

  static void Reflect(TypeBuilder<ParticleSystem>& type);

 private:
  void Emit(float delta);

  float duration_ = 5.0f;
  bool looping_ = true;
  float rateOverTime_ = 10.0f;
  float startLifetime_ = 5.0f;
  int maxParticles_ = 1000;

  bool emitting_ = false;
  double clock_ = 0.0;         // seconds the system has simulated, never reset while alive
  double cycleTime_ = 0.0;     // seconds into the current emission cycle
  double emitCarry_ = 0.0;     // fraction of a particle owed by the emission rate
  std::deque<double> deaths_;  // when each live particle dies, on `clock_`, oldest first
};

}  // namespace engine
