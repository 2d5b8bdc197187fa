#pragma once

#include "engine/core/TypeBuilder.h"

namespace engine {

// One effect of a feedback player's authored list. Each kind registers under its content name
// with FeedbackRegistration (FeedbackKinds.h) and reads its own fields.
class Feedback {
 public:
  virtual ~Feedback() = default;

  // Seconds from PlayFeedbacks to this effect, on the player's time base.
  float delay = 0.0f;

  // Starts the effect. Whatever it leaves running (tweens, calls) belongs to the thing it
  // animates, never to this effect or its player, so it ends safely with either.
  virtual void Play(bool independentOfTimeScale) = 0;
  // Ends whatever the effect still has running, leaving its target at rest.
  virtual void Stop() {}

 protected:
  template <typename T>
  static void ReflectTiming(TypeBuilder<T>& type) {
    type.Field("delay", &Feedback::delay);
  }
};

}  // namespace engine
