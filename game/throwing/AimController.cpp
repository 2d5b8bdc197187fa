/*
 * Connects pointer events to a throw through state that Update reads each frame. A press stores
 * the pointer position, readies the player and the stick, and sets prepareDynamite and isMoving; a
 * drag changes only the position. While the flags are set, Update moves the aim image and casts a
 * camera ray that places and tints the hit mark and remembers an obstacle it strikes. The release
 * throws, using that obstacle if there is one, and clears the flags, after which Update brings the
 * mark and its colour back to rest.
 */
#include "game/throwing/AimController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/throwing/DynamiteBox.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/world/Obstacle.h"

namespace game {
namespace {

// The layer whose surfaces turn the hit mark red, like obstacles do.
constexpr int kRedMarkLayer = 7;
// A surface farther along the ray than this counts as a miss.
constexpr float kAimRayLength = 1000.0f;
// How fast the hit mark glides back to rest after a release, in units per second.
constexpr float kHitMarkReturnSpeed = 20.0f;

// Without a main camera the ray starts at the world origin and points along +z, so callers still
// get a valid direction.
engine::Ray CameraRay(const engine::Vector3& screenPoint) {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->ScreenPointToRay(screenPoint)
                : engine::Ray{engine::Vector3(0.0f), engine::Vector3(0.0f, 0.0f, 1.0f)};
}

}  // namespace

void AimController::Start() {
  if (!_aim) _aim = gameObject().GetComponentInChildren<engine::Image>();
  const engine::Rect area = engine::RectTransform::Of(gameObject()).rect();
  // Half the area's size less the margin: 800 by 600 with an offset of 50 gives 350 by 250, so x
  // may run from -350 to 350. The offset must not exceed half of either side, because std::clamp
  // in MoveAim needs its lower bound not to be above the upper one.
  _clampingRect =
      engine::Vector2(area.width * 0.5f - _clampingOffset, area.height * 0.5f - _clampingOffset);
  // Read before any aiming tints the mark. It replaces a reflected hitOriginalColor whenever there
  // is a renderer.
  if (hitSpriteRenderer) hitOriginalColor = hitSpriteRenderer->color();
}

void AimController::OnPointerDown(const engine::PointerEventData& eventData) {
  // A press after the player's death prepares nothing and leaves both flags as they were.
  if (_playerController && _playerController->killed) return;
  // The finger is where it pressed until it drags: a tap throws there, not along the last drag.
  _currentPointerPosition = engine::Vector3(eventData.position, 0.0f);
  PreparePlayerToThrow();
  prepareDynamite = true;
  FadeAim(1.0f);
  if (hitTransform && !hitTransform->gameObject().activeInHierarchy())
    hitTransform->gameObject().SetActive(true);
  isMoving = true;
}

void AimController::OnDrag(const engine::PointerEventData& eventData) {
  _currentPointerPosition = engine::Vector3(eventData.position, 0.0f);
}

void AimController::OnPointerUp(const engine::PointerEventData&) {
  // A player killed between press and release throws nothing.
  if (_playerController && _playerController->killed) return;
  DynamiteThrow();
  prepareDynamite = false;
  FadeAim(0.0f);
  // Undoes the quarter turn that the mark gets on an obstacle.
  if (hitTransform) hitTransform->rotation(engine::Quaternions::identity);
  isMoving = false;
}

void AimController::FadeAim(float alpha) {
  if (_aim) engine::Tweens::Fade(*_aim, alpha, _aimShowingSpeed);
}

void AimController::Update() {
  if (isMoving) {
    MoveAim(_currentPointerPosition);
  } else if (hitTransform) {
    // Scaling by the frame time keeps the glide equally fast at any frame rate: a frame of 0.02 s
    // moves the mark by at most 0.4 units. MoveTowards does not overshoot the rest position.
    hitTransform->localPosition(
        engine::MoveTowards(hitTransform->localPosition(), _baseHitMarkPosition,
                            kHitMarkReturnSpeed * engine::Time::deltaTime()));
  }
  const bool killed = _playerController && _playerController->killed;
  // Needs a living player as well as the place where the stick is generated, since the reach is
  // measured from there.
  if (prepareDynamite && !killed && _dynamiteBox && _dynamiteBox->_placeToGenerateDynamite)
    ShowTrajectory(_dynamiteBox->_placeToGenerateDynamite->position());
  // Runs in every idle frame, so a tint from the last aiming does not stay on the mark.
  if (!prepareDynamite) {
    if (pathRenderer) pathRenderer->positionCount(0);
    if (hitSpriteRenderer) hitSpriteRenderer->color(hitOriginalColor);
  }
}

void AimController::MoveAim(const engine::Vector3& currentPointerPosition) {
  if (!_aim) return;
  // The image is put at the pointer first, then its anchored position is read back and limited in
  // the area's own units. Only the image is held inside the area: the throw and the hit mark
  // follow the unlimited pointer position.
  _aim->transform().position(currentPointerPosition);
  engine::RectTransform& mark = engine::RectTransform::Of(_aim->gameObject());
  const engine::Vector2 at = mark.anchoredPosition();
  mark.anchoredPosition(engine::Vector2(std::clamp(at.x, -_clampingRect.x, _clampingRect.x),
                                        std::clamp(at.y, -_clampingRect.y, _clampingRect.y)));
}

void AimController::PreparePlayerToThrow() {
  if (_playerController) _playerController->PreThrow();
  if (_dynamiteBox) _dynamiteBox->GenerateDynamite();
}

// The origin serves only to measure the reach; the ray itself starts at the camera.
void AimController::ShowTrajectory(const engine::Vector3& origin) {
  if (!hitTransform) return;
  const engine::Ray ray = CameraRay(_currentPointerPosition);
  engine::RaycastHit hit;
  // On a miss the mark jumps to its rest position at once, without the glide used after a release.
  if (!engine::Physics::Raycast(ray.origin, ray.direction, hit, kAimRayLength, _obstacleLayers)) {
    hitTransform->localPosition(_baseHitMarkPosition);
    hitTransform->rotation(engine::Quaternions::identity);
    return;
  }
  engine::GameObject& surface = hit.collider->gameObject();
  const engine::Color red = engine::Colors::red;
  // An obstacle is handled before the layer and reach tests: its mark is red on any layer, never
  // dimmed, and turned by 90 degrees.
  if (Obstacle* obstacle = surface.GetComponent<Obstacle>()) {
    _obstacle = obstacle;
    if (hitSpriteRenderer) hitSpriteRenderer->color(red);
    hitTransform->position(hit.point);
    hitTransform->rotation(engine::Euler(0.0f, 0.0f, 90.0f));
    return;
  }
  if (hitSpriteRenderer) {
    // Starts again from the base colour in each frame, so dimming does not build up: an alpha of
    // 0.8 with an opacity of 0.35 shows as 0.28 however long the aim stays out of reach.
    engine::Color color = surface.layer() == kRedMarkLayer ? red : hitOriginalColor;
    // An ordinary throw comes down short of a point this far from the hand: the mark dims
    // instead of promising a landing there. A throw at an obstacle is steered all the way.
    if (_reachDistance > 0.0f && glm::distance(origin, hit.point) > _reachDistance)
      color.a *= _outOfReachOpacity;
    hitSpriteRenderer->color(color);
  }
  hitTransform->position(hit.point);
  hitTransform->rotation(engine::Quaternions::identity);
  // Moving from an obstacle to an ordinary surface makes the coming release an ordinary throw
  // again.
  _obstacle = nullptr;
}

void AimController::DynamiteThrow() {
  // Comes before the check for the box, so the player's animation goes on even when there is
  // nothing to throw from.
  if (_playerController) _playerController->ContinueAnimation();
  const engine::Vector3 direction = GetAimPosition();
  if (!_dynamiteBox) return;
  // The obstacle and the mark's position date from the last Update, while the direction is worked
  // out anew from the current pointer position.
  if (_obstacle && hitTransform) {
    _dynamiteBox->ThrowDynamite(direction, hitTransform->position(), true);
    // Forgotten after use, so the next press aims at an obstacle only if its own ray finds one.
    _obstacle = nullptr;
  } else {
    _dynamiteBox->ThrowDynamite(direction, engine::Vector3(0.0f), false);
  }
}

// This is the direction from the camera through the pointer, not from the hand to the hit mark.
engine::Vector3 AimController::GetAimPosition() const {
  return CameraRay(_currentPointerPosition).direction;
}

void AimController::Reflect(engine::TypeBuilder<AimController>& type) {
  type.Field("_aim", &AimController::_aim)
      .Field("_aimShowingSpeed", &AimController::_aimShowingSpeed)
      .Field("_clampingOffset", &AimController::_clampingOffset)
      .Field("pathRenderer", &AimController::pathRenderer)
      .Field("_obstacleLayers", &AimController::_obstacleLayers)
      .Field("hitTransform", &AimController::hitTransform)
      .Field("hitSpriteRenderer", &AimController::hitSpriteRenderer)
      .Field("hitOriginalColor", &AimController::hitOriginalColor)
      .Field("_reachDistance", &AimController::_reachDistance)
      .Field("_outOfReachOpacity", &AimController::_outOfReachOpacity)
      .Field("_playerController", &AimController::_playerController)
      .Field("_dynamiteBox", &AimController::_dynamiteBox);
}

namespace {
const engine::ComponentRegistration<AimController> registration{"AimController"};
}

}  // namespace game
