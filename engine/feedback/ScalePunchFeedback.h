#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/feedback/Feedback.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace engine {

// Kicks a transform's local scale out by `punch` and lets it swing back and settle on its
// rest scale within `duration` seconds, `oscillations` swings in all.
class ScalePunchFeedback final : public Feedback {
 public:
  Ref<Transform> target;
  Vector3 punch{0.2f, 0.2f, 0.2f};
  float duration = 0.3f;
  int oscillations = 2;

  void Play(bool independentOfTimeScale) override;
  void Stop() override;

  static void Reflect(TypeBuilder<ScalePunchFeedback>& type);

 private:
  Tween running_;
};

}  // namespace engine
