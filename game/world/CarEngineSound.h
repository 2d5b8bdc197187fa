#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/services/AudioManager.h"

namespace engine {
class AudioSource;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CarMovement;

// The engine under a car: a looping sound preset, asked for by key like every sound of the game,
// but played on the audio source of this component's own object, so the presets' one voice stays
// free for the shots and blasts and none of them cuts the engine. It runs while the car drives,
// quieter as the car slows below the fastest it has gone, so it dies away while the HUD brakes
// the car at the end of an attempt and stops when the car stands. The presets' sound switch
// silences it as it does every other sound.
class CarEngineSound : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<CarEngineSound>& type);

 private:
  // The part of the preset's volume the car's speed calls for: 0 while it stands.
  float SpeedShare();
  void Silence();

  engine::Ref<CarMovement> _car;
  std::string _soundKey = "car_engine_loop";
  engine::Ref<engine::AudioSource> _source;
  const AudioManager::AudioClipPresset* _preset = nullptr;
  float _topSpeed = 0.0f;
  bool _running = false;
};

}  // namespace game
