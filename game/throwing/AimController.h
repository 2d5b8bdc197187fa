#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {
class Image;
class LineRenderer;
class SpriteRenderer;
class Transform;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class DynamiteBox;
class Obstacle;
class PlayerAnimatorController;

// Turns a press, drag and release on the transparent aiming area into a throw: the press winds
// the character up with a fresh stick, the drag moves the aim mark and the hit mark in the world,
// the release throws along the camera ray through the finger, or straight at the obstacle
// under it.
class AimController : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
 public:
  void Start() override;
  void Update() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  void MoveAim(const engine::Vector3& currentPointerPosition);
  void PreparePlayerToThrow();
  void DynamiteThrow();
  engine::Vector3 GetAimPosition() const;

  static void Reflect(engine::TypeBuilder<AimController>& type);

 private:
  void ShowTrajectory(const engine::Vector3& origin);
  void FadeAim(float alpha);

  engine::Ref<engine::Image> _aim;
  float _aimShowingSpeed = 0.3f;
  float _clampingOffset = 0.0f;
  engine::Ref<engine::LineRenderer> pathRenderer;
  int _obstacleLayers = 0;
  engine::Ref<engine::Transform> hitTransform;
  engine::Ref<engine::SpriteRenderer> hitSpriteRenderer;
  engine::Color hitOriginalColor{0.0f, 0.0f, 0.0f, 0.0f};
  // How far from the hand an ordinary throw still lands where the hit mark shows (0: no limit),
  // and how opaque the mark shows beyond that.
  float _reachDistance = 0.0f;
  float _outOfReachOpacity = 0.35f;
  engine::Ref<PlayerAnimatorController> _playerController;
  engine::Ref<DynamiteBox> _dynamiteBox;
  engine::Vector3 _currentPointerPosition{0.0f};
  engine::Vector2 _clampingRect{0.0f};
  bool prepareDynamite = false;
  engine::Ref<Obstacle> _obstacle;
  bool isMoving = false;
  const engine::Vector3 _baseHitMarkPosition{-6.8f, -1.5f, 5.0f};
};

}  // namespace game
