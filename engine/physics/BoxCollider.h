#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  // Full edge lengths in the object's local space.
  const Vector3& size() const { return size_; }
  void size(const Vector3& value);

  ColliderShape shape() const override;

  static void Reflect(TypeBuilder<BoxCollider>& type);

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
