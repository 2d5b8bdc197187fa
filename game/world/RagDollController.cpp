/*
 * Switches a figure's body parts between animator and physics as one. Start gathers the rigid
 * bodies and colliders under the hips and puts the figure in its animated state; before that the
 * lists are empty and there are no parts to switch. On the way to physics each body goes through
 * Release, which carries its motion over, and then Push, which adds the optional impulses.
 */
#include "game/world/RagDollController.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {
namespace {

// Only logs: Start carries on, and the code that uses these references checks them first.
void ReportMissing(const char* field, const engine::GameObject& owner) {
  engine::Log::Error(
      std::string("The variable '") + field +
      "' is need to be set in RagDollController script, object name : " + owner.name());
}

}  // namespace

void RagDollController::Start() {
  anim = gameObject().GetComponent<engine::Animator>();
  if (!anim) ReportMissing("anim", gameObject());
  if (!hipsRoot) ReportMissing("hipsRoot", gameObject());
  // Without hips there is no body to switch: the lists stay empty and every switch only
  // touches the animator.
  rigidBodies.clear();
  colliders.clear();
  if (hipsRoot) {
    for (engine::Rigidbody* body :
         hipsRoot->gameObject().GetComponentsInChildren<engine::Rigidbody>())
      rigidBodies.emplace_back(body);
    for (engine::Collider* collider :
         hipsRoot->gameObject().GetComponentsInChildren<engine::Collider>())
      colliders.emplace_back(collider);
  }
  ChangeRagDollState(false);
  // ChangeRagDollState turns the head trigger off in both directions, so it has to be switched on
  // after that call. A later DisableRagdoll leaves it off.
  if (headTrigger) headTrigger->SetActive(true);
}

void RagDollController::ChangeRagDollState(bool state) {
  // The animator runs exactly when physics does not; left on, it would keep posing the parts
  // against their fall.
  if (anim) anim->enabled(!state);
  for (const engine::Ref<engine::Rigidbody>& ref : rigidBodies) {
    engine::Rigidbody* body = ref.Get();
    if (!body) continue;
    if (state)
      Release(*body);
    else
      body->isKinematic(true);
  }
  for (const engine::Ref<engine::Collider>& ref : colliders) {
    if (engine::Collider* collider = ref.Get()) collider->enabled(state);
  }
  if (headTrigger) headTrigger->SetActive(false);
}

void RagDollController::Release(engine::Rigidbody& body) const {
  // A part goes on as the animation and whatever carries the figure moved it, so a body that
  // dies in a driving car falls in the car instead of being left on the road.
  const engine::Vector3 velocity = body.velocity();
  const engine::Vector3 spin = body.angularVelocity();
  body.isKinematic(false);
  // The values read before the switch are put back after it, so the motion carries over whatever
  // the switch does to it.
  body.velocity(velocity);
  body.angularVelocity(spin);
  // Comes last because the impulses add to the restored velocity; pushed earlier, they would be
  // overwritten.
  Push(body);
}

void RagDollController::Push(engine::Rigidbody& body) const {
  // Each part gets the same impulse, so light parts fly off faster: 15 adds a speed of 5 to a mass
  // of 3 and 15 to a mass of 1.
  if (needToAddForceUp) body.AddForce(transform().up() * forceToadd, engine::ForceMode::Impulse);
  // The vector is used as it stands, neither normalised nor turned with the figure. Its default of
  // zero gives no push even with the flag on.
  if (needToAddForceForward)
    body.AddForce(forceToAddVector * forceToadd, engine::ForceMode::Impulse);
}

void RagDollController::Reflect(engine::TypeBuilder<RagDollController>& type) {
  type.Field("hipsRoot", &RagDollController::hipsRoot)
      .Field("headTrigger", &RagDollController::headTrigger)
      .Field("needToAddForceUp", &RagDollController::needToAddForceUp)
      .Field("needToAddForceForward", &RagDollController::needToAddForceForward)
      .Field("forceToadd", &RagDollController::forceToadd)
      .Field("forceToAddVector", &RagDollController::forceToAddVector)
      .Method("EnableRagdoll", &RagDollController::EnableRagdoll)
      .Method("DisableRagdoll", &RagDollController::DisableRagdoll);
}

namespace {
const engine::ComponentRegistration<RagDollController> registration{"RagDollController"};
}

}  // namespace game
