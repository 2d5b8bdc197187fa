#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CarMovement;
class EnemyCar;
class RoadTraffic;

// Keeps an enemy car from driving through the car ahead of it in its lane, the player's or
// another enemy's, driving or standing. Behind such a car it takes no more speed than that
// car's own plus `_closingRate` a second for every unit of room beyond `_safeGap` between its
// front and that car's back: so it closes in smoothly, brakes the harder the nearer it gets,
// settles at the gap whatever the car ahead does, and falls back when it finds itself nearer.
// Cars in lanes more than `_sideClearance` apart pass each other; blown-up cars, flying under
// physics, neither keep clear nor are kept clear of. A closing rate of at most 3 a second keeps
// even the longest frame (1/3 s) from carrying a car past the gap.
//
// It trims the speed the car's speed control has just chosen, before the mover drives, so it
// must sit between EnemyCar and CarMovement on the car: the engine updates an object's
// components in their order.
class CarAvoidance : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<CarAvoidance>& type);

 private:
  // Whether the car's own components stand where the trimming needs them.
  bool SitsBetweenSpeedControlAndMover() const;

  float _safeGap = 3.0f;
  float _closingRate = 3.0f;
  float _sideClearance = 0.4f;

  engine::Ref<EnemyCar> car_;
  engine::Ref<CarMovement> mover_;
  engine::Ref<engine::BoxCollider> hull_;
  engine::Ref<RoadTraffic> traffic_;
};

}  // namespace game
