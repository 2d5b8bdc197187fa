#include "game/world/CarEngineSound.h"

#include <algorithm>
#include <utility>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/services/AudioManager.h"
#include "game/world/CarMovement.h"

namespace game {

void CarEngineSound::Start() {
  _source = gameObject().GetComponent<engine::AudioSource>();
  // The preset list is authored and stays as loaded: looked up once, not every frame.
  _preset = Singleton<AudioManager>::Instance().FindAudioClipByKey(_soundKey);
}

void CarEngineSound::Update() {
  engine::AudioSource* source = _source.Get();
  if (!source || !_car) return;
  const AudioManager::AudioClipPresset* preset =
      Singleton<AudioManager>::Instance().audioEnabled ? _preset : nullptr;
  const float share = SpeedShare();
  if (!preset || share <= 0.0f) return Silence();
  source->volume(preset->volume * share);
  // Started once per drive: a source an ad has paused is resumed by the ad, not restarted here.
  if (std::exchange(_running, true)) return;
  source->loop(preset->loop);
  source->clip(preset->audioClip);
  source->Play();
}

float CarEngineSound::SpeedShare() {
  if (!_car->Animate()) return 0.0f;
  const float speed = _car->_movementSpeed;
  _topSpeed = std::max(_topSpeed, speed);
  return _topSpeed > 0.0f ? std::clamp(speed / _topSpeed, 0.0f, 1.0f) : 0.0f;
}

void CarEngineSound::Silence() {
  if (!std::exchange(_running, false)) return;
  _source->Stop();
}

void CarEngineSound::Reflect(engine::TypeBuilder<CarEngineSound>& type) {
  type.Field("_car", &CarEngineSound::_car).Field("_soundKey", &CarEngineSound::_soundKey);
}

namespace {
const engine::ComponentRegistration<CarEngineSound> registration{"CarEngineSound"};
}

}  // namespace game
