#pragma once

#include "engine/core/Ref.h"
#include "engine/feedback/Feedback.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

// Fades a canvas group's alpha to `alpha` over `duration` seconds; stopping the player lands
// it on `alpha` at once.
class CanvasGroupFadeFeedback final : public Feedback {
 public:
  Ref<CanvasGroup> group;
  float alpha = 0.0f;
  float duration = 0.5f;

  void Play(bool independentOfTimeScale) override;
  void Stop() override;

  static void Reflect(TypeBuilder<CanvasGroupFadeFeedback>& type);

 private:
  Tween running_;
};

}  // namespace engine
