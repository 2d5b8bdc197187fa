#pragma once

#include "engine/core/Ref.h"
#include "engine/feedback/Feedback.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// Plays a particle system; stopping the player stops it.
class ParticlesFeedback final : public Feedback {
 public:
  Ref<ParticleSystem> particles;

  void Play(bool independentOfTimeScale) override;
  void Stop() override;

  static void Reflect(TypeBuilder<ParticlesFeedback>& type);
};

}  // namespace engine
