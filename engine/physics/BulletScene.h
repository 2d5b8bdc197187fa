/*
 * Keeps a Bullet dynamics world together with the parts it runs on, and one PairFilter for both
 * its dispatcher and its pair cache.
 */
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/physics/PairFilter.h"

namespace engine {

// The Bullet objects of one physics world, made and torn down together.
class BulletScene {
 public:
  explicit BulletScene(const LayerMatrix& layers);
  ~BulletScene();
  BulletScene(const BulletScene&) = delete;
  BulletScene& operator=(const BulletScene&) = delete;

  btDiscreteDynamicsWorld& world() { return world_; }
  btCollisionDispatcher& dispatcher() { return dispatcher_; }
  const PairFilter& filter() const { return filter_; }

 private:
  // Order matters: the dispatcher and the world point at members above them, and destruction runs
  // backwards, so world_ goes first.
  btDefaultCollisionConfiguration configuration_;
  PairFilter filter_;
  FilteringDispatcher dispatcher_;
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_;
};

}  // namespace engine
