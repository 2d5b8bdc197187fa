#pragma once

#include <string_view>
#include "engine/content/TemplateOf.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
template <typename T>
class TypeBuilder;
class Animator;
}  // namespace engine

namespace game {

class Bullet;
class ShotTarget;
class RagDollController;

// One member of an enemy car's crew. A gunman starts his shooting animation on a period of
// his own, and the animation fires the shot at its authored moment; a driver never shoots.
// Killed, he stops and falls as a rag doll.
class Enemy : public engine::Behaviour {
 public:
  static constexpr std::string_view SHOOT_TRIGGER = "Shoot";

  engine::Ref<ShotTarget> player;

  void Start() override;

  void RunShootingAnimation();
  // Called by the shooting animation's event.
  void Shoot();
  void KillEnemy();

  static void Reflect(engine::TypeBuilder<Enemy>& type);

 private:
  engine::Vector2 timerRange{3.0f, 7.0f};
  bool isDriver = false;
  engine::TemplateOf<Bullet> _bullet;
  engine::Ref<engine::Transform> _bulletPlace;
  engine::Ref<engine::ParticleSystem> _bulletParticles;
  engine::Ref<engine::Animator> _animator;
  engine::Ref<RagDollController> _ragDollController;
  bool killed_ = false;
};

}  // namespace game
