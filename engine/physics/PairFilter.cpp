/*
 * Decides which Bullet objects may meet, in two stages that both reach the records through an
 * object's user pointer. needBroadphaseCollision looks only at bodies and their solids; Allows,
 * asked through the dispatcher, adds joints, layers, triggers and motion. ColliderOf works after
 * contact, turning an object and shape index back into a collider.
 */
#include "engine/physics/PairFilter.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

enum class Motion { Static, Kinematic, Dynamic };

struct Traits {
  const BodyRecord* body;
  bool trigger;
  Motion motion;
  int layer;
};

// Solids merged into a body take the layer of the body's object, while a trigger or bodiless
// collider uses its own object's layer. A trigger still takes its motion from the body it belongs
// to.
Traits TraitsOf(const CollisionOwner& owner) {
  const BodyRecord* body = owner.body ? owner.body : owner.collider->body;
  const Motion motion = !body                            ? Motion::Static
                        : body->component->isKinematic() ? Motion::Kinematic
                                                         : Motion::Dynamic;
  const GameObject& object =
      owner.body ? owner.body->component->gameObject() : owner.collider->component->gameObject();
  const bool trigger = owner.collider && owner.collider->component->isTrigger();
  return {body, trigger, motion, object.layer()};
}

// A body with no solid collider only carries triggers, which have objects of their own.
bool CarriesNoSolid(const CollisionOwner& owner) {
  return owner.body && owner.body->solids.empty();
}

}  // namespace

const CollisionOwner* OwnerOf(const btCollisionObject& object) {
  return static_cast<const CollisionOwner*>(object.getUserPointer());
}

Collider* ColliderOf(const btCollisionObject& object, int shapeIndex) {
  const CollisionOwner* owner = OwnerOf(object);
  if (!owner) return nullptr;
  if (owner->collider) return owner->collider->component;
  const std::vector<ColliderRecord*>& solids = owner->body->solids;
  // A lone solid may be the body's whole shape rather than a compound child, so the index is not
  // consulted. With several, index i names solids[i], and one out of range, such as -1, gives
  // null.
  if (solids.size() == 1) return solids[0]->component;
  if (shapeIndex < 0 || shapeIndex >= static_cast<int>(solids.size())) return nullptr;
  return solids[shapeIndex]->component;
}

bool PairFilter::Allows(const btCollisionObject& a, const btCollisionObject& b) const {
  const CollisionOwner* ownerA = OwnerOf(a);
  const CollisionOwner* ownerB = OwnerOf(b);
  if (!ownerA || !ownerB) return false;
  if (CarriesNoSolid(*ownerA) || CarriesNoSolid(*ownerB)) return false;
  // Bodies a joint links pass through each other.
  if (!a.checkCollideWith(&b)) return false;
  const Traits first = TraitsOf(*ownerA);
  const Traits second = TraitsOf(*ownerB);
  if (first.body && first.body == second.body) return false;
  if (layers_.Ignores(first.layer, second.layer)) return false;
  // Motion does not count here: two kinematic bodies pass if one side is a trigger, but fail the
  // test below if both are solid.
  if (first.trigger || second.trigger) return first.body || second.body;
  return first.motion == Motion::Dynamic || second.motion == Motion::Dynamic;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
  // Broad on purpose: layers and triggers may change while the pair stays, so the full rule is
  // asked every step. A body's solids do not change without its object leaving Bullet's world.
  const CollisionOwner* ownerA =
      OwnerOf(*static_cast<const btCollisionObject*>(proxy0->m_clientObject));
  const CollisionOwner* ownerB =
      OwnerOf(*static_cast<const btCollisionObject*>(proxy1->m_clientObject));
  if (!ownerA || !ownerB || CarriesNoSolid(*ownerA) || CarriesNoSolid(*ownerB)) return false;
  const BodyRecord* bodyA = ownerA->body ? ownerA->body : ownerA->collider->body;
  const BodyRecord* bodyB = ownerB->body ? ownerB->body : ownerB->collider->body;
  // A body against a bodiless collider passes, since null differs from its record; two bodiless
  // colliders, or two parts of one body, do not.
  return (bodyA || bodyB) && bodyA != bodyB;
}

bool FilteringDispatcher::needsCollision(const btCollisionObject* body0,
                                         const btCollisionObject* body1) {
  // One active object is enough, so a sleeping body is still tested against a moving one.
  if (!body0->isActive() && !body1->isActive()) return false;
  return filter_.Allows(*body0, *body1);
}

}  // namespace engine
