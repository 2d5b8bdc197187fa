#pragma once

#include <vector>

#include "engine/core/Ref.h"
#include "game/flow/Singleton.h"

namespace engine {
class BoxCollider;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CarMovement;
class EnemyCar;

// A car as the others on the road see it: its box, the mover that drives it and, for an enemy
// car, its own component.
struct RoadCar {
  engine::Ref<engine::BoxCollider> hull;
  engine::Ref<CarMovement> mover;
  engine::Ref<EnemyCar> enemy;  // none for the player's car

  // Standing or driving on the road: not gone, not switched off, not blown up and flying.
  bool OnTheRoad() const;
  // Along the road, as its mover drives it; a car whose mover is off stands.
  float Speed() const;
};

// The cars on the road, for each enemy car to keep clear of the others: the player's car, found
// by the component the road pieces know it by, and every enemy car that keeps its distance.
class RoadTraffic : public Singleton<RoadTraffic> {
 public:
  void Awake() override;

  void Join(const RoadCar& car);
  void Leave(const engine::BoxCollider& hull);
  const std::vector<RoadCar>& cars() const { return cars_; }

  static void Reflect(engine::TypeBuilder<RoadTraffic>& type);

 private:
  std::vector<RoadCar> cars_;
};

}  // namespace game
