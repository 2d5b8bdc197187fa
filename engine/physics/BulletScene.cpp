#include "engine/physics/BulletScene.h"

namespace engine {

BulletScene::BulletScene(const LayerMatrix& layers)
    : filter_(layers),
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
