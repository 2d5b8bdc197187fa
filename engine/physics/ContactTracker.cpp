/*
 * Finds which collider pairs began to touch since the previous collection. Collect reads Bullet's
 * manifolds, compares their pairs with the sorted list in touching_, and returns one event per new
 * pair before the current list takes its place. Forget drops a collider's pairs from that list, so
 * its next touch counts as new.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <map>

#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {
namespace {

// The object belongs either to a body or to a lone collider, whose record may still name a body.
// With neither, it is static and its velocity is zero.
Vector3 VelocityOf(const btCollisionObject& object) {
  const CollisionOwner* owner = OwnerOf(object);
  const BodyRecord* body = owner->body ? owner->body : owner->collider->body;
  return body ? body->meetingVelocity : Vector3(0.0f);
}

}  // namespace

std::vector<ContactEvent> ContactTracker::Collect(btCollisionDispatcher& dispatcher,
                                                  const PairFilter& filter) {
  nowTouching_.clear();
  // Ordered by creation serials, so events come out in the same order whatever order Bullet lists
  // its manifolds in.
  std::map<Pair, ContactEvent> fresh;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject& a = *manifold.getBody0();
    const btCollisionObject& b = *manifold.getBody1();
    // A pair the filter turned away keeps its last points; they are not touches.
    if (manifold.getNumContacts() == 0 || !filter.Allows(a, b)) continue;
    // Points of one manifold mostly name the same two shapes: look the pair up once per run.
    int lastIndex0 = -2;
    int lastIndex1 = -2;
    bool lastIsNew = false;
    ContactEvent* event = nullptr;
    bool swap = false;
    for (int p = 0; p < manifold.getNumContacts(); ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      // Bullet keeps points for shapes that are near but still apart; a positive distance is such
      // a gap.
      if (point.getDistance() > 0.0f) continue;
      if (point.m_index0 != lastIndex0 || point.m_index1 != lastIndex1) {
        lastIndex0 = point.m_index0;
        lastIndex1 = point.m_index1;
        lastIsNew = false;
        Collider* colliderA = ColliderOf(a, point.m_index0);
        Collider* colliderB = ColliderOf(b, point.m_index1);
        if (!colliderA || !colliderB || colliderA == colliderB) continue;
        // The older collider comes first. With serials 9 for a and 4 for b, the key is {4, 9}, b's
        // collider becomes first, and the normal is turned to point from a towards b.
        swap = colliderA->creationSerial() > colliderB->creationSerial();
        const Pair key = swap ? Pair{colliderB->creationSerial(), colliderA->creationSerial()}
                              : Pair{colliderA->creationSerial(), colliderB->creationSerial()};
        // Recorded for old touches as well; otherwise a lasting touch would be forgotten and
        // reported again at the next collection.
        nowTouching_.push_back(key);
        if (std::binary_search(touching_.begin(), touching_.end(), key)) continue;
        lastIsNew = true;
        event = &fresh[key];
        // A pair can turn up in several runs or manifolds. Its sides and velocities are set once,
        // and later points only add to contacts.
        if (event->contacts.empty()) {
          event->first = swap ? colliderB : colliderA;
          event->second = swap ? colliderA : colliderB;
          event->trigger = colliderA->isTrigger() || colliderB->isTrigger();
          event->firstVelocity = VelocityOf(swap ? b : a);
          event->secondVelocity = VelocityOf(swap ? a : b);
        }
      }
      if (!lastIsNew) continue;
      const Vector3 normal = FromBullet(point.m_normalWorldOnB);  // from b towards a
      const Vector3 at =
          FromBullet((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * btScalar(0.5));
      event->contacts.push_back({at, swap ? -normal : normal});
    }
  }
  // The binary search of the next collection needs a sorted list, and a pair met in several runs
  // is in it more than once.
  std::sort(nowTouching_.begin(), nowTouching_.end());
  nowTouching_.erase(std::unique(nowTouching_.begin(), nowTouching_.end()), nowTouching_.end());
  touching_.swap(nowTouching_);
  std::vector<ContactEvent> events;
  events.reserve(fresh.size());
  for (auto& [key, event] : fresh) events.push_back(std::move(event));
  return events;
}

void ContactTracker::Forget(const Collider& collider) {
  const std::uint64_t serial = collider.creationSerial();
  // Erasing keeps the remaining pairs in order, so touching_ stays fit for binary search.
  std::erase_if(touching_, [serial](const Pair& pair) {
    return pair.first == serial || pair.second == serial;
  });
}

}  // namespace engine
