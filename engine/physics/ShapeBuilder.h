#pragma once

#include "engine/physics/PhysicsRecords.h"

namespace engine {

// Makes the Bullet shapes of colliders and bodies from the colliders' dimensions and the world
// scale of their objects.
namespace shapes {

// The shape of a trigger or of a solid collider with no body, in its object's frame.
void BuildOwn(ColliderRecord& collider);
// The shape of a body from its solid colliders, its centre of mass and (for a dynamic body) its
// mass properties. The body must be out of the Bullet world.
void BuildBody(BodyRecord& body);
// Whether a solid collider on a child object has moved within its body since the shape was
// made (an animated part, say).
bool MovedInBody(const ColliderRecord& solid, const BodyRecord& body);

}  // namespace shapes
}  // namespace engine
