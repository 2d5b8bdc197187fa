#pragma once

#include "engine/physics/PhysicsRecords.h"

namespace engine {

struct ColliderShape;

// Makes the Bullet shapes of colliders and bodies from the colliders' dimensions and the world
// scale of their objects.
namespace shapes {

// The solid of a collider at world scale `scale`, centred on the collider's centre.
std::unique_ptr<btCollisionShape> MakeSolid(const ColliderShape& shape, const Vector3& scale);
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
