/*
 * Counts ShakeElapsedTime down in fixed steps and writes the noise gains to match. Start must have
 * found the camera's noise channel first; without it, or without the camera, FixedUpdate does
 * nothing and the timer stands still.
 */
#include "game/presentation/SimpleCameraShake.h"

#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void SimpleCameraShake::Start() {
  if (engine::VirtualCamera* camera = VirtualCamera.Get()) virtualCameraNoise = camera->noise();
}

void SimpleCameraShake::FixedUpdate() {
  engine::CameraNoise* noise = virtualCameraNoise.Get();
  if (!VirtualCamera || !noise) return;
  if (ShakeElapsedTime > 0.0f) {
    noise->amplitudeGain(ShakeAmplitude);
    noise->frequencyGain(ShakeFrequency);
    // Subtracted after the gains are written, so even a duration shorter than one step shakes for
    // a step. At 0.02 s a step, 0.3 s lasts about 15 steps.
    ShakeElapsedTime -= engine::Time::deltaTime();
  } else {
    noise->amplitudeGain(0.0f);
    ShakeElapsedTime = 0.0f;
  }
}

void SimpleCameraShake::Reflect(engine::TypeBuilder<SimpleCameraShake>& type) {
  type.Field("VirtualCamera", &SimpleCameraShake::VirtualCamera)
      .Field("ShakeDuration", &SimpleCameraShake::ShakeDuration)
      .Field("ShakeAmplitude", &SimpleCameraShake::ShakeAmplitude)
      .Field("ShakeFrequency", &SimpleCameraShake::ShakeFrequency)
      .Method("ShakeOnce", &SimpleCameraShake::ShakeOnce);
}

namespace {
const engine::ComponentRegistration<SimpleCameraShake> registration{"SimpleCameraShake"};
}  // namespace

}  // namespace game
