#pragma once

#include <array>

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  // Full edge lengths in the object's local space.
  const Vector3& size() const { return size_; }
  void size(const Vector3& value);
  // The box's eight corners where its object places them in the world.
  std::array<Vector3, 8> WorldCorners() const;

  ColliderShape shape() const override;

  static void Reflect(TypeBuilder<BoxCollider>& type);

 private:
  Vector3 size_{1.0f};
};

}  // namespace engine
