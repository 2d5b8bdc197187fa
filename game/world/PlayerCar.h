#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleSystem;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CarMovement;

// Marks the player's car (the road pieces know it by this component) and blows the wind past it
// while it drives.
class PlayerCar : public engine::Behaviour {
 public:
  void Update() override;

  static void Reflect(engine::TypeBuilder<PlayerCar>& type);

 private:
  engine::Ref<CarMovement> _playerCar;
  engine::Ref<engine::ParticleSystem> _windParticles;
  bool particlesStarted = false;
};

}  // namespace game
