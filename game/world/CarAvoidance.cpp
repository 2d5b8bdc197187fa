/*
 * Caps a car's speed each frame by the cars ahead of it in its lane. Awake checks the component
 * order and fills the references, OnEnable and OnDisable enter and remove the car in the shared
 * traffic list, and Update goes through that list and keeps the lowest limit.
 */
#include "game/world/CarAvoidance.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"
#include "game/world/RoadFootprint.h"
#include "game/world/RoadTraffic.h"

namespace game {

void CarAvoidance::Awake() {
  engine::GameObject& car = gameObject();
  if (!SitsBetweenSpeedControlAndMover()) {
    engine::Log::Error("CAR AVOIDANCE ERROR -> Awake: " + car.name() +
                       ": expected after its EnemyCar and before its CarMovement, beside a "
                       "BoxCollider, to trim the speed the one chose before the other drives");
    // Leaves the references null, so OnEnable joins no traffic and Update returns at once.
    return;
  }
  car_ = car.GetComponent<EnemyCar>();
  mover_ = car.GetComponent<CarMovement>();
  hull_ = car.GetComponent<engine::BoxCollider>();
}

bool CarAvoidance::SitsBetweenSpeedControlAndMover() const {
  if (!gameObject().GetComponent<engine::BoxCollider>()) return false;
  enum class Seen { nothing, control, self } seen = Seen::nothing;
  // One pass in component order, stepping from nothing to control to self. EnemyCar, this,
  // CarMovement passes, with other components allowed in between; CarMovement, EnemyCar, this ends
  // at self and fails.
  for (const auto& component : gameObject().components()) {
    const engine::Component* each = component.get();
    if (seen == Seen::nothing && dynamic_cast<const EnemyCar*>(each)) seen = Seen::control;
    if (seen == Seen::control && each == this) seen = Seen::self;
    if (seen == Seen::self && dynamic_cast<const CarMovement*>(each)) return true;
  }
  return false;
}

void CarAvoidance::OnEnable() {
  if (!hull_) return;
  traffic_ = &RoadTraffic::Instance();
  traffic_->Join({hull_, mover_, car_});
}

void CarAvoidance::OnDisable() {
  // A scene being unloaded may have taken the traffic first.
  if (traffic_ && hull_) traffic_->Leave(*hull_);
}

void CarAvoidance::Update() {
  if (!traffic_ || !car_ || car_->destroyed || !mover_ || !mover_->Animate() || !hull_) return;
  const RoadFootprint self = FootprintOf(*hull_);
  float speed = mover_->_movementSpeed;
  for (const RoadCar& other : traffic_->cars()) {
    if (other.hull == hull_ || !other.OnTheRoad()) continue;
    const RoadFootprint ahead = FootprintOf(*other.hull);
    // Ahead is judged by the middles, so of two cars side by side at most one yields to the other.
    if (ahead.middle() <= self.middle() || !self.SharesLaneWith(ahead, _sideClearance)) continue;
    const float room = ahead.rear - self.front - _safeGap;
    // With the default gap and rate of 3 behind a car doing 8: 5 units between them leave room 2
    // and a limit of 14, 3 units give 8, and 2 units give 5.
    speed = std::min(speed, other.Speed() + _closingRate * room);
  }
  // Far inside the gap the limit turns negative; zero makes the car stand rather than reverse.
  mover_->_movementSpeed = std::max(0.0f, speed);
}

void CarAvoidance::Reflect(engine::TypeBuilder<CarAvoidance>& type) {
  type.Field("_safeGap", &CarAvoidance::_safeGap)
      .Field("_closingRate", &CarAvoidance::_closingRate)
      .Field("_sideClearance", &CarAvoidance::_sideClearance);
}

namespace {
const engine::ComponentRegistration<CarAvoidance> registration{"CarAvoidance"};
}

}  // namespace game
