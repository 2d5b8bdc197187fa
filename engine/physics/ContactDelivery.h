#pragma once

#include <vector>

#include "engine/physics/ContactTracker.h"

namespace engine {

class World;

// Hands each new touch to the behaviours on both sides: for each side, those on the collider's
// own object, then those on its body's object, in component order; the first-created collider's
// side first. A receiver destroyed, disabled or deactivated by an earlier call, or a collider
// gone from the simulation, gets no further calls.
void DeliverContacts(const std::vector<ContactEvent>& events, const World& world);

}  // namespace engine
