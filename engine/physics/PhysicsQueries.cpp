// The ray and sphere queries of PhysicsWorld.
#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

bool Queryable(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  const CollisionOwner* owner = OwnerOf(*object);
  return owner && (owner->collider || !owner->body->solids.empty());
}

template <typename Accept>
class NearestHit final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  NearestHit(const btVector3& from, const btVector3& to, Accept accept)
      : ClosestRayResultCallback(from, to), accept_(accept) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy); }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    const int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
    Collider* collider = ColliderOf(*result.m_collisionObject, index);
    if (!collider || !accept_(*collider)) return m_closestHitFraction;
    hit = collider;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  Collider* hit = nullptr;

 private:
  Accept accept_;
};

template <typename Accept>
class Overlaps final : public btCollisionWorld::ContactResultCallback {
 public:
  Overlaps(const btCollisionObject& query, Accept accept) : query_(query), accept_(accept) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override { return Queryable(proxy); }

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrap0, int, int index0,
                           const btCollisionObjectWrapper* wrap1, int, int index1) override {
    const bool queryFirst = wrap0->getCollisionObject() == &query_;
    Collider* collider = queryFirst ? ColliderOf(*wrap1->getCollisionObject(), index1)
                                    : ColliderOf(*wrap0->getCollisionObject(), index0);
    if (collider && accept_(*collider) &&
        std::find(found.begin(), found.end(), collider) == found.end())
      found.push_back(collider);
    return 0;
  }

  std::vector<Collider*> found;

 private:
  const btCollisionObject& query_;
  Accept accept_;
};

}  // namespace

bool PhysicsWorld::Accepts(const Collider& collider, int layerMask) const {
  const int layer = collider.gameObject().layer();
  if (layer < 0 || layer >= LayerMatrix::kLayers || !((layerMask >> layer) & 1)) return false;
  if (collider.isTrigger() && !queriesHitTriggers_) return false;
  return !Engine::Current().world().IsDestroyPending(collider);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                           float maxDistance, int layerMask) {
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance > 0.0f)) return false;
  Sync();
  const float reach = std::isinf(maxDistance) ? Physics::kRayReach : maxDistance;
  const Vector3 unit = direction / length;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * reach);
  auto accept = [this, layerMask](const Collider& collider) {
    return Accepts(collider, layerMask);
  };
  NearestHit<decltype(accept)> nearest(from, to, accept);
  scene_->world().rayTest(from, to, nearest);
  if (!nearest.hasHit() || !nearest.hit) return false;
  hit.point = FromBullet(nearest.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(nearest.m_hitNormalWorld));
  hit.distance = nearest.m_closestHitFraction * reach;
  hit.collider = nearest.hit;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layerMask) {
  if (!(radius >= 0.0f)) return {};
  Sync();
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  auto accept = [this, layerMask](const Collider& collider) {
    return Accepts(collider, layerMask);
  };
  Overlaps<decltype(accept)> overlaps(query, accept);
  scene_->world().contactTest(&query, overlaps);
  std::sort(overlaps.found.begin(), overlaps.found.end(), [](const Collider* a, const Collider* b) {
    return a->creationSerial() < b->creationSerial();
  });
  return overlaps.found;
}

}  // namespace engine
