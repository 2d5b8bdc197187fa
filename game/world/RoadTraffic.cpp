/*
 * Keeps the list of cars that share the road and answers, for each entry, whether it still counts
 * and how fast it drives. Awake adds the player's car when the scene has one; other cars come and
 * go through Join and Leave. An entry can remain after its hull reference has gone empty, so
 * OnTheRoad tests for that and Leave sweeps such entries out.
 */
#include "game/world/RoadTraffic.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/CarMovement.h"
#include "game/world/EnemyCar.h"
#include "game/world/PlayerCar.h"

namespace game {

bool RoadCar::OnTheRoad() const {
  // The hull is tested before it is dereferenced; an entry without an enemy passes on its hull
  // alone.
  return hull && hull->enabled() && hull->gameObject().activeInHierarchy() &&
         !(enemy && enemy->destroyed);
}

float RoadCar::Speed() const {
  return mover && mover->Animate() ? mover->_movementSpeed : 0.0f;
}

void RoadTraffic::Awake() {
  // The player's car body carries its box; the mover that drives it sits on it or above it.
  const PlayerCar* player = engine::FindObjectOfType<PlayerCar>();
  if (!player) return;
  engine::BoxCollider* hull = player->gameObject().GetComponent<engine::BoxCollider>();
  if (!hull) {
    engine::Log::Error("ROAD TRAFFIC ERROR -> Awake: " + player->gameObject().name() +
                       ": expected a BoxCollider beside the PlayerCar, the box enemy cars keep "
                       "behind");
    return;
  }
  // The mover may be empty here: Speed then answers 0.
  Join({hull, player->gameObject().GetComponentInParent<CarMovement>(), nullptr});
}

void RoadTraffic::Join(const RoadCar& car) {
  cars_.push_back(car);
}

void RoadTraffic::Leave(const engine::BoxCollider& hull) {
  // Matches by address, so it takes the very box that was joined, and one call removes each
  // duplicate of it.
  std::erase_if(cars_, [&](const RoadCar& car) { return !car.hull || car.hull.Get() == &hull; });
}

void RoadTraffic::Reflect(engine::TypeBuilder<RoadTraffic>&) {}

namespace {
const engine::ComponentRegistration<RoadTraffic> registration{"RoadTraffic"};
}

}  // namespace game
