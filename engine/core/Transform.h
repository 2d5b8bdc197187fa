#pragma once

#include <glm/mat4x4.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

// Position, rotation and scale relative to the parent, and the hierarchy. The world matrix is
// cached and recomputed only when this transform or an ancestor has changed.
class Transform final : public Component {
 public:
  Transform() = default;
  ~Transform() override;

  const Vector3& localPosition() const { return localPosition_; }
  void localPosition(const Vector3& value);
  const Quaternion& localRotation() const { return localRotation_; }
  void localRotation(const Quaternion& value);
  const Vector3& localScale() const { return localScale_; }
  void localScale(const Vector3& value);
  Vector3 localEulerAngles() const;
  void localEulerAngles(const Vector3& degrees);

  Vector3 position() const;
  void position(const Vector3& value);
  Quaternion rotation() const;
  void rotation(const Quaternion& value);
  Vector3 eulerAngles() const;
  void eulerAngles(const Vector3& degrees);
  Vector3 lossyScale() const;

  Vector3 forward() const;
  Vector3 right() const;
  Vector3 up() const;

  void Translate(const Vector3& worldDelta);
  void Rotate(const Vector3& eulerDegrees);  // about the local axes
  void LookAt(const Vector3& worldPoint, const Vector3& worldUp = Vectors::up);

  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const;
  Vector3 InverseTransformDirection(const Vector3& world) const;

  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  Transform* parent() const { return parent_; }
  // Re-parents; with `worldPositionStays` the world pose is kept, else the local one.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  std::size_t childCount() const { return children_.size(); }
  Transform* GetChild(std::size_t index) const { return children_.at(index); }
  Transform* Find(std::string_view childName) const;
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

 private:
  friend class World;
  void MarkDirty();

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable glm::mat4 world_{1.0f};
  mutable bool worldDirty_ = true;
  // Kept beside the matrix: bodies and their parts ask for it many times a step.
  mutable Quaternion worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable bool worldRotationDirty_ = true;
};

}  // namespace engine
