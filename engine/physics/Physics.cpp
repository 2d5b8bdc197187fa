/*
 * Forwards the static physics calls to the current engine's PhysicsWorld, looked up afresh on each
 * call, so no state is held here. The two layer calls check their arguments first and log bad
 * ones, because LayerMatrix passes over out-of-range layers silently.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld& Simulation() {
  return Engine::Current().Service<PhysicsWorld>();
}

// Logs one error with the operation's name and both layers, then returns false so the caller
// stops. Layers 3 and 32 fail, since 31 is the highest.
bool CheckLayers(int layer1, int layer2, std::string_view operation) {
  if (LayerMatrix::Valid(layer1) && LayerMatrix::Valid(layer2)) return true;
  Log::Error("PHYSICS ERROR -> " + std::string(operation) + ": layers are 0-31, not " +
             std::to_string(layer1) + " and " + std::to_string(layer2));
  return false;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, int layerMask) {
  return Simulation().Raycast(origin, direction, hit, maxDistance, layerMask);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
  return Simulation().OverlapSphere(center, radius, layerMask);
}

bool Physics::queriesHitTriggers() {
  return Simulation().queriesHitTriggers();
}

void Physics::queriesHitTriggers(bool value) {
  Simulation().queriesHitTriggers(value);
}

Vector3 Physics::gravity() {
  return Simulation().gravity();
}

void Physics::gravity(const Vector3& value) {
  Simulation().gravity(value);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // A bad layer reads as not ignored, the same answer LayerMatrix gives.
  if (!CheckLayers(layer1, layer2, "GetIgnoreLayerCollision")) return false;
  return Simulation().layers().Ignores(layer1, layer2);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!CheckLayers(layer1, layer2, "IgnoreLayerCollision")) return;
  Simulation().layers().Ignore(layer1, layer2, ignore);
}

}  // namespace engine
