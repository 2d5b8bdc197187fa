/*
 * Checks each frame whether the car is driving and starts or stops the wind particles to match.
 */
#include "game/world/PlayerCar.h"

#include "engine/core/TypeBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/CarMovement.h"

namespace game {

void PlayerCar::Update() {
  if (!_playerCar) return;
  // The flag makes Play run once per drive; standing still clears it, so the next drive starts the
  // wind again.
  if (!particlesStarted && _playerCar->Animate()) {
    particlesStarted = true;
    if (_windParticles) _windParticles->Play();
  }
  if (!_playerCar->Animate()) {
    particlesStarted = false;
    if (_windParticles) _windParticles->Stop();
  }
}

void PlayerCar::Reflect(engine::TypeBuilder<PlayerCar>& type) {
  type.Field("_playerCar", &PlayerCar::_playerCar)
      .Field("_windParticles", &PlayerCar::_windParticles);
}

namespace {
const engine::ComponentRegistration<PlayerCar> registration{"PlayerCar"};
}

}  // namespace game
