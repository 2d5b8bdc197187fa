#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/feedback/Feedback.h"

namespace engine {

// Plays an audio source's clip from the start; stopping the player stops it.
class SoundFeedback final : public Feedback {
 public:
  Ref<AudioSource> source;

  void Play(bool independentOfTimeScale) override;
  void Stop() override;

  static void Reflect(TypeBuilder<SoundFeedback>& type);
};

}  // namespace engine
