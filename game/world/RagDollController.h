#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

namespace engine {
template <typename T>
class TypeBuilder;
class Animator;
class Rigidbody;
class Collider;
}  // namespace engine

namespace game {

// Switches a humanoid between its animation and physics: alive, the animator poses kinematic
// body parts with their colliders off; dead, the animator stops and the parts fall freely,
// with an optional push. The player's character and every gunman carry one.
class RagDollController : public engine::Behaviour {
 public:
  void Start() override;

  // True hands the body to physics, false back to the animator.
  void ChangeRagDollState(bool state);
  void EnableRagdoll() { ChangeRagDollState(true); }
  void DisableRagdoll() { ChangeRagDollState(false); }

  static void Reflect(engine::TypeBuilder<RagDollController>& type);

 private:
  // Frees one part to fall as it was moving, and pushes it.
  void Release(engine::Rigidbody& body) const;
  void Push(engine::Rigidbody& body) const;

  engine::Ref<engine::Transform> hipsRoot;
  engine::Ref<engine::GameObject> headTrigger;
  bool needToAddForceUp = true;
  bool needToAddForceForward = false;
  float forceToadd = 15.0f;
  engine::Vector3 forceToAddVector{0.0f};
  engine::Ref<engine::Animator> anim;
  std::vector<engine::Ref<engine::Rigidbody>> rigidBodies;
  std::vector<engine::Ref<engine::Collider>> colliders;
};

}  // namespace game
