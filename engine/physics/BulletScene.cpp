#include "engine/physics/BulletScene.h"

namespace engine {
namespace {

// Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms, 4.4 MB made at
// launch. The busiest roads of long autoplay runs keep under 300 manifolds and 750 algorithms
// alive at once. When a pool runs out Bullet takes the rest from the heap, so a more crowded
// moment collides exactly the same, only with a few more allocations.
btDefaultCollisionConstructionInfo PoolsForTheRoad() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 512;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
  return info;
}

}  // namespace

BulletScene::BulletScene(const LayerMatrix& layers)
    : configuration_(PoolsForTheRoad()),
      filter_(layers),
      dispatcher_(&configuration_, filter_),
      world_(&dispatcher_, &broadphase_, &solver_, &configuration_) {
  world_.getPairCache()->setOverlapFilterCallback(&filter_);
  // Moves set poses only; each step bounds every active object again, which is every body and
  // trigger that a body carries.
  world_.setForceUpdateAllAabbs(false);
  broadphase_.m_deferedcollide = true;
}

BulletScene::~BulletScene() {
  // Our records own the objects; the world must not outlive the pairs that point at them.
  for (int i = world_.getNumCollisionObjects() - 1; i >= 0; --i)
    world_.removeCollisionObject(world_.getCollisionObjectArray()[i]);
}

}  // namespace engine
