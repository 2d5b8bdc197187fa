/*
 * Turns each contact event into trigger or collision calls, once from each side's point of view.
 * Game code runs inside these calls and may destroy or disable anything, so objects are held
 * through Ref and checked again before every call.
 */
#include "engine/physics/ContactDelivery.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Collects the behaviours whose callbacks() mask has the wanted bit. The list is complete before
// the first call, so a component added by a receiver does not get the current event.
std::vector<Ref<Behaviour>> Receivers(const Collider& collider, CallbackMask callback) {
  std::vector<Ref<Behaviour>> receivers;
  const auto collect = [&](const GameObject& object) {
    for (const auto& component : object.components()) {
      auto* behaviour = dynamic_cast<Behaviour*>(component.get());
      if (behaviour && (behaviour->callbacks() & callback)) receivers.emplace_back(behaviour);
    }
  };
  collect(collider.gameObject());
  const Rigidbody* body = collider.attachedRigidbody();
  // When body and collider share an object, collecting it again would call its behaviours twice.
  if (body && &body->gameObject() != &collider.gameObject()) collect(body->gameObject());
  return receivers;
}

class Delivery {
 public:
  explicit Delivery(const World& world) : world_(world) {}

  void Deliver(const ContactEvent& event) {
    // Velocities of (3, 0, 0) and (1, 0, 0) give the first side (2, 0, 0) and the second (-2, 0,
    // 0). Stored normals point towards the first collider, so the second side flips them.
    Side(event, event.first, event.second, event.firstVelocity - event.secondVelocity, 1.0f);
    Side(event, event.second, event.first, event.secondVelocity - event.firstVelocity, -1.0f);
  }

 private:
  bool InSimulation(const Ref<Collider>& collider) const {
    return collider && collider->isActiveAndEnabled() && !world_.IsDestroyPending(*collider);
  }

  void Side(const ContactEvent& event, const Ref<Collider>& self, const Ref<Collider>& other,
            const Vector3& relativeVelocity, float normalSign) {
    if (!InSimulation(self) || !InSimulation(other)) return;
    const CallbackMask callback = event.trigger ? kTriggerEnter : kCollisionEnter;
    for (const Ref<Behaviour>& receiver : Receivers(*self, callback)) {
      // An earlier receiver may have removed either collider, which ends this side's calls; a lost
      // receiver below is only skipped.
      if (!InSimulation(self) || !InSimulation(other)) return;
      Behaviour* behaviour = receiver.Get();
      if (!behaviour || !behaviour->isActiveAndEnabled() || world_.IsDestroyPending(*behaviour))
        continue;
      if (event.trigger) {
        behaviour->OnTriggerEnter(*other);
        continue;
      }
      // Built anew for each receiver, with the body looked up again, since an earlier call may
      // have changed it.
      Collision collision;
      collision.collider = other.Get();
      collision.rigidbody = other->attachedRigidbody();
      collision.gameObject = &other->gameObject();
      collision.relativeVelocity = relativeVelocity;
      for (const ContactPoint& point : event.contacts)
        collision.contacts.push_back({point.point, point.normal * normalSign});
      behaviour->OnCollisionEnter(collision);
    }
  }

  const World& world_;
};

}  // namespace

void DeliverContacts(const std::vector<ContactEvent>& events, const World& world) {
  Delivery delivery(world);
  for (const ContactEvent& event : events) delivery.Deliver(event);
}

}  // namespace engine
