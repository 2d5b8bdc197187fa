#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// The radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void radius(float value);

  ColliderShape shape() const override;

  static void Reflect(TypeBuilder<SphereCollider>& type);

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
