/*
 * Starts and stops the referenced particle system, looking the reference up on each call, so an
 * empty one does nothing; the time-base flag is not passed on.
 */
#include "engine/feedback/ParticlesFeedback.h"

#include "engine/feedback/FeedbackKinds.h"

namespace engine {

void ParticlesFeedback::Play(bool) {
  if (ParticleSystem* system = particles.Get()) system->Play();
}

void ParticlesFeedback::Stop() {
  if (ParticleSystem* system = particles.Get()) system->Stop();
}

void ParticlesFeedback::Reflect(TypeBuilder<ParticlesFeedback>& type) {
  ReflectTiming(type);
  type.Field("particles", &ParticlesFeedback::particles);
}

namespace {
const FeedbackRegistration<ParticlesFeedback> registration{"Particles"};
}  // namespace

}  // namespace engine
