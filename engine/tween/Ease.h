#pragma once

namespace engine {

// The shape of a tween's progress over its duration. Out-quad is the default: quick at first,
// settling gently on the target, which suits most interface and camera moves.
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The eased progress for a linear progress `t` in [0, 1]. Every ease gives exactly 0 at 0 and 1
// at 1, so a finished tween lands on its target; back and elastic overshoot in between.
float Evaluate(Ease ease, float t);

}  // namespace engine
