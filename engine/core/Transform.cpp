/*
 * Keeps a tree of local poses and answers world-space questions from two lazily filled caches, a
 * matrix and a rotation. The local setters store a value and call MarkDirty; the cached getters
 * rebuild on demand by asking the parent first, so a read climbs only as far as the first clean
 * cache. World setters convert their value into the parent's space and then go through the local
 * setters.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/GameObject.h"

namespace engine {

Transform::~Transform() {
  // The owning object tears down its children first, so only the link to the parent is left.
  if (parent_) std::erase(parent_->children_, this);
  for (Transform* child : children_) child->parent_ = nullptr;
  if (!children_.empty()) ++GameObject::hierarchyChanges_;
}

// The early return rests on a rule: a clean cache has clean ancestors, because a getter refreshes
// the parent before the child. So when both flags are set here, both are set all the way down. One
// flag is not enough, as children may still hold the other cache.
void Transform::MarkDirty() {
  if (worldDirty_ && worldRotationDirty_) return;  // descendants are dirty already
  worldDirty_ = true;
  worldRotationDirty_ = true;
  for (Transform* child : children_) child->MarkDirty();
}

void Transform::localPosition(const Vector3& value) {
  localPosition_ = value;
  MarkDirty();
}

void Transform::localRotation(const Quaternion& value) {
  localRotation_ = glm::normalize(value);
  MarkDirty();
}

void Transform::localScale(const Vector3& value) {
  localScale_ = value;
  MarkDirty();
}

Vector3 Transform::localEulerAngles() const {
  return EulerAngles(localRotation_);
}

void Transform::localEulerAngles(const Vector3& degrees) {
  localRotation(Euler(degrees));
}

const glm::mat4& Transform::localToWorldMatrix() const {
  if (worldDirty_) {
    // Applied right to left: scale, rotation, position. With scale 2, no rotation and position
    // (5,0,0), the local point (1,0,0) becomes (7,0,0).
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
  return Vector3(localToWorldMatrix()[3]);
}

void Transform::position(const Vector3& value) {
  // Under an unrotated parent at (10,0,0) with scale 2, world (14,0,0) is stored as local (2,0,0).
  localPosition(parent_ ? parent_->InverseTransformPoint(value) : value);
}

Quaternion Transform::rotation() const {
  if (worldRotationDirty_) {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    worldRotationDirty_ = false;
  }
  return worldRotation_;
}

void Transform::rotation(const Quaternion& value) {
  localRotation(parent_ ? glm::inverse(parent_->rotation()) * value : value);
}

Vector3 Transform::eulerAngles() const {
  return EulerAngles(rotation());
}

void Transform::eulerAngles(const Vector3& degrees) {
  rotation(Euler(degrees));
}

// A componentwise product up the chain, not cached, that leaves rotation out of account.
Vector3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

Vector3 Transform::forward() const {
  return rotation() * Vectors::forward;
}

Vector3 Transform::right() const {
  return rotation() * Vectors::right;
}

Vector3 Transform::up() const {
  return rotation() * Vectors::up;
}

void Transform::Translate(const Vector3& worldDelta) {
  position(position() + worldDelta);
}

void Transform::Rotate(const Vector3& eulerDegrees) {
  localRotation(localRotation_ * Euler(eulerDegrees));
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
  const Vector3 direction = worldPoint - position();
  // A point at this very position gives no direction, so the rotation stays as it is.
  if (glm::dot(direction, direction) > 0.0f) rotation(LookRotation(direction, worldUp));
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  return Vector3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

// Uses the rotation alone, so position and scale have no effect and the length is kept.
Vector3 Transform::TransformDirection(const Vector3& local) const {
  return rotation() * local;
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
  return glm::inverse(rotation()) * world;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->IsChildOf(*this))) return;  // no cycles
  // The world pose is read while the old parent is still linked, since these getters depend on it.
  const Vector3 worldPosition = position();
  const Quaternion worldRotation = rotation();
  const Vector3 worldScale = lossyScale();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = newParent;
  ++GameObject::hierarchyChanges_;
  if (parent_) parent_->children_.push_back(this);
  gameObject().OnParentChanged();
  // Clearing both flags keeps MarkDirty from returning early, so its walk reaches the children.
  worldDirty_ = false;
  worldRotationDirty_ = false;
  MarkDirty();
  if (worldPositionStays) {
    position(worldPosition);
    rotation(worldRotation);
    const Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // World scale 6 under a parent of scale 2 gives local scale 3.
    localScale(worldScale / parentScale);
  }
}

// Looks at direct children only; the first match in child order wins.
Transform* Transform::Find(std::string_view childName) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == childName) return child;
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == &ancestor) return true;
  }
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

}  // namespace engine
