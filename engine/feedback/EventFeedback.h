#pragma once

#include "engine/core/AuthoredEvent.h"
#include "engine/feedback/Feedback.h"

namespace engine {

// Runs authored calls at its moment in the list, so an effect can end what it stands for (an
// obstacle's collapse hiding its marker, for one).
class EventFeedback final : public Feedback {
 public:
  AuthoredEvent event;

  void Play(bool independentOfTimeScale) override;

  static void Reflect(TypeBuilder<EventFeedback>& type);
};

}  // namespace engine
