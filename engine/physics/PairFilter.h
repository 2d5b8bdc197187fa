#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/LayerMatrix.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class Collider;

// Which Bullet objects may touch: not parts of one body, not two bodies a joint links, not on
// ignored layers, and either one of them is dynamic or one is a trigger and the other has a body
// (a kinematic car driving into a road piece's static trigger counts). Bullet's broad phase only
// keeps out pairs that can never touch; the full rule is asked before every step's contact test,
// so a layer or trigger change takes effect on the next step.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerMatrix& layers) : layers_(layers) {}

  bool Allows(const btCollisionObject& a, const btCollisionObject& b) const;
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const LayerMatrix& layers_;
};

// Bullet's dispatcher with our pairing rule in place of its own.
class FilteringDispatcher final : public btCollisionDispatcher {
 public:
  FilteringDispatcher(btCollisionConfiguration* configuration, const PairFilter& filter)
      : btCollisionDispatcher(configuration), filter_(filter) {}

  bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

 private:
  const PairFilter& filter_;
};

// The owner record behind a Bullet object of ours; null for a query's own object.
const CollisionOwner* OwnerOf(const btCollisionObject& object);
// The collider behind a Bullet object of ours and the index of one of its shapes (a body's
// compound child), as contact points and query results name them.
Collider* ColliderOf(const btCollisionObject& object, int shapeIndex);

}  // namespace engine
