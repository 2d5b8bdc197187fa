#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"

namespace engine {

template <typename T>
class TypeBuilder;

// A particle emitter. It keeps the state the game can see (whether it plays, how many particles
// are alive) and, for drawing, each live particle's age and serial number: a particle flies
// from the emitter at `startSpeed` in a direction its serial number picks, so drawing needs no
// simulation of its own. Emission runs for `duration` seconds of scaled time, again and again
// when looping; each particle lives `startLifetime` seconds.
class ParticleSystem : public Behaviour {
 public:
  // Starts emitting from the beginning of a cycle; a system already emitting goes on as it is.
  void Play();
  // Stops emitting and clears the particles.
  void Stop();
  // Emitting, or particles from the last emission still alive.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }

  struct Particle {
    double death;          // on the system's clock
    std::uint64_t serial;  // counts the particles this system has emitted
  };
  const std::deque<Particle>& particles() const { return particles_; }
  // Seconds the system has simulated; a particle's age is startLifetime - (death - clock).
  double clock() const { return clock_; }

  float duration() const { return duration_; }
  void duration(float seconds) { duration_ = seconds; }
  bool looping() const { return looping_; }
  void looping(bool value) { looping_ = value; }
  float rateOverTime() const { return rateOverTime_; }
  void rateOverTime(float perSecond) { rateOverTime_ = perSecond; }
  float startLifetime() const { return startLifetime_; }
  void startLifetime(float seconds) { startLifetime_ = seconds; }
  float startSpeed() const { return startSpeed_; }
  float startSize() const { return startSize_; }
  const Color& startColor() const { return startColor_; }
  // Additive particles light up what lies behind them (fire, sparks); the others cover it.
  bool additive() const { return additive_; }

  void Awake() override;
  void Update() override;

  static void Reflect(TypeBuilder<ParticleSystem>& type);

 private:
  void Emit(float delta);

  float duration_ = 5.0f;
  bool looping_ = true;
  float rateOverTime_ = 10.0f;
  float startLifetime_ = 5.0f;
  int maxParticles_ = 1000;
  float startSpeed_ = 5.0f;
  float startSize_ = 1.0f;
  Color startColor_ = Colors::white;
  bool additive_ = false;
  bool playOnAwake_ = false;  // ambient effects (dust, smoke) play from creation

  bool emitting_ = false;
  double clock_ = 0.0;      // seconds the system has simulated, never reset while alive
  double cycleTime_ = 0.0;  // seconds into the current emission cycle
  double emitCarry_ = 0.0;  // fraction of a particle owed by the emission rate
  std::uint64_t emitted_ = 0;
  std::deque<Particle> particles_;  // oldest first
};

}  // namespace engine
