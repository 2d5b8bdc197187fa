#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A cylinder with round caps along one local axis; `height` runs end to end, caps included, so
// a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
 public:
  float radius() const { return radius_; }
  void radius(float value);
  float height() const { return height_; }
  void height(float value);
  // 0 x, 1 y, 2 z.
  int direction() const { return direction_; }
  void direction(int value);

  ColliderShape shape() const override;

  static void Reflect(TypeBuilder<CapsuleCollider>& type);

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
