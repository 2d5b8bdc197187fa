/*
 * Sets both gains of the noise channel at once and leaves one delayed call to zero the amplitude
 * later. That pending call is the only record of a running shake, so a replay and Stop both work
 * through it.
 */
#include "engine/feedback/CameraShakeFeedback.h"

#include "engine/feedback/FeedbackKinds.h"
#include "engine/tween/Tweens.h"

namespace engine {

void CameraShakeFeedback::Play(bool independentOfTimeScale) {
  CameraNoise* channel = noise.Get();
  if (!channel) return;
  // A new shake restarts the full duration; shakes do not add up.
  running_.Kill();
  channel->amplitudeGain(amplitudeGain);
  channel->frequencyGain(frequencyGain);
  running_ = Tweens::DelayedCall(*channel, duration, [channel] {
               channel->amplitudeGain(0.0f);
             }).SetUpdate(independentOfTimeScale);
}

void CameraShakeFeedback::Stop() {
  // True completes the call early, so the amplitude still drops to 0; a plain Kill would leave the
  // channel shaking.
  running_.Kill(true);
}

void CameraShakeFeedback::Reflect(TypeBuilder<CameraShakeFeedback>& type) {
  ReflectTiming(type);
  type.Field("noise", &CameraShakeFeedback::noise)
      .Field("duration", &CameraShakeFeedback::duration)
      .Field("amplitudeGain", &CameraShakeFeedback::amplitudeGain)
      .Field("frequencyGain", &CameraShakeFeedback::frequencyGain);
}

namespace {
const FeedbackRegistration<CameraShakeFeedback> registration{"CameraShake"};
}  // namespace

}  // namespace engine
