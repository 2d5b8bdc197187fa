// The ray and sphere queries of PhysicsWorld.
//
// A query only reads. It finds each collider where it is at the moment of the query, from its
// transform, and never brings Bullet's objects up to date for it: Bullet's broadphase keeps the
// history of every move (the bounds it grew, the pairs it found, which objects it joined into
// islands), so a move made for a query would change what the next step computes, and a run
// that looks at the world would not be the run its recording replays.
#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletScene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/ShapeBuilder.h"

namespace engine {
namespace {

// A collider's solid and where it is now.
struct Solid {
  const btCollisionShape* shape = nullptr;
  btTransform pose;
  std::unique_ptr<btCollisionShape> made;  // when the simulation has no solid of this size yet
};

btTransform CentrePose(const Collider& collider) {
  const Transform& own = collider.transform();
  const Vector3 centre = own.position() + own.rotation() * (collider.center() * own.lossyScale());
  return btTransform(ToBullet(own.rotation()), ToBullet(centre));
}

int IndexInBody(const ColliderRecord& solid) {
  const std::vector<ColliderRecord*>& solids = solid.body->solids;
  const auto at = std::find(solids.begin(), solids.end(), &solid);
  return at == solids.end() ? -1 : static_cast<int>(at - solids.begin());
}

// The solid Bullet made for the collider with its body's shape, when that is still its size.
const btCollisionShape* ShapeInBody(const ColliderRecord& solid, int index,
                                    btTransform* placeInShape) {
  const BodyRecord& body = *solid.body;
  if (index < 0 || body.shapeDirty || !body.shape ||
      body.component->transform().lossyScale() != body.scale)
    return nullptr;
  if (!body.shape->isCompound()) {
    if (placeInShape) placeInShape->setIdentity();
    return body.shape.get();
  }
  const auto& compound = static_cast<const btCompoundShape&>(*body.shape);
  if (placeInShape) *placeInShape = compound.getChildTransform(index);
  return compound.getChildShape(index);
}

const btCollisionShape* OwnShape(const ColliderRecord& record) {
  if (!record.object || record.shapeDirty ||
      record.component->transform().lossyScale() != record.scale)
    return nullptr;
  return record.childShape ? record.childShape.get() : record.shape.get();
}

Solid SolidOf(const ColliderRecord& record) {
  Solid solid;
  const Collider& collider = *record.component;
  const BodyRecord* body = record.object ? nullptr : record.body;
  const int index = body ? IndexInBody(record) : -1;
  // A simulated body is where the simulation has it: its transform may show it ahead.
  if (body && body->inWorld && !body->component->isKinematic() && OnlyCarried(*body)) {
    btTransform placeInShape;
    if (const btCollisionShape* shape = ShapeInBody(record, index, &placeInShape)) {
      solid.shape = shape;
      solid.pose = body->body->getWorldTransform() * placeInShape;
      return solid;
    }
  }
  solid.pose = CentrePose(collider);
  solid.shape = body ? ShapeInBody(record, index, nullptr) : OwnShape(record);
  if (!solid.shape) {
    solid.made = shapes::MakeSolid(collider.shape(), collider.transform().lossyScale());
    solid.shape = solid.made.get();
  }
  return solid;
}

class NearestHit final : public btCollisionWorld::ClosestRayResultCallback {
 public:
  using ClosestRayResultCallback::ClosestRayResultCallback;

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorld) override {
    hit = tested;
    return ClosestRayResultCallback::addSingleResult(result, normalInWorld);
  }

  Collider* tested = nullptr;
  Collider* hit = nullptr;
};

class Touches final : public btCollisionWorld::ContactResultCallback {
 public:
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    touched = true;
    return 0;
  }

  bool touched = false;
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
  const float reach = std::isinf(maxDistance) ? Physics::kRayReach : maxDistance;
  const Vector3 unit = direction / length;
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * reach);
  const btTransform fromPose(btQuaternion::getIdentity(), from);
  const btTransform toPose(btQuaternion::getIdentity(), to);
  NearestHit nearest(from, to);
  // Stands for each collider in turn: Bullet reads the hit's normal through its pose.
  btCollisionObject tested;
  for (auto& [serial, record] : colliders_) {
    if (!Accepts(*record->component, layerMask)) continue;
    const Solid solid = SolidOf(*record);
    btVector3 low, high, normal;
    solid.shape->getAabb(solid.pose, low, high);
    btScalar fraction = nearest.m_closestHitFraction;
    if (!btRayAabb(from, to, low, high, fraction, normal)) continue;
    tested.setCollisionShape(const_cast<btCollisionShape*>(solid.shape));
    tested.setWorldTransform(solid.pose);
    nearest.tested = record->component;
    btCollisionWorld::rayTestSingle(fromPose, toPose, &tested, solid.shape, solid.pose, nearest);
  }
  if (!nearest.hit) return false;
  hit.point = FromBullet(nearest.m_hitPointWorld);
  hit.normal = glm::normalize(FromBullet(nearest.m_hitNormalWorld));
  hit.distance = nearest.m_closestHitFraction * reach;
  hit.collider = nearest.hit;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius,
                                                   int layerMask) {
  if (!(radius >= 0.0f)) return {};
  btSphereShape sphere(std::max(radius, 1e-4f));
  btCollisionObject query;
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBullet(center)));
  btVector3 queryLow, queryHigh;
  sphere.getAabb(query.getWorldTransform(), queryLow, queryHigh);
  btCollisionObject tested;
  // In creation order, as the records are kept.
  std::vector<Collider*> found;
  for (auto& [serial, record] : colliders_) {
    if (!Accepts(*record->component, layerMask)) continue;
    const Solid solid = SolidOf(*record);
    btVector3 low, high;
    solid.shape->getAabb(solid.pose, low, high);
    if (!TestAabbAgainstAabb2(queryLow, queryHigh, low, high)) continue;
    tested.setCollisionShape(const_cast<btCollisionShape*>(solid.shape));
    tested.setWorldTransform(solid.pose);
    Touches touches;
    scene_->world().contactPairTest(&query, &tested, touches);
    if (touches.touched) found.push_back(record->component);
  }
  return found;
}

}  // namespace engine
