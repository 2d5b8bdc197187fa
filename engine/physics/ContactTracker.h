#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collision.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class PairFilter;

// Two colliders that started touching in the last step, `first` created before `second`.
struct ContactEvent {
  Ref<Collider> first;
  Ref<Collider> second;
  bool trigger = false;
  // Normals point from `second` towards `first`.
  std::vector<ContactPoint> contacts;
  Vector3 firstVelocity{0.0f};
  Vector3 secondVelocity{0.0f};
};

// Finds new touches by comparing the pairs of colliders that touch after a step with those that
// touched after the step before, so a pair that stays in touch is reported once and one that
// parts and meets again is reported again.
class ContactTracker {
 public:
  // The new touches of the step just taken, ordered by the creation of their colliders.
  std::vector<ContactEvent> Collect(btCollisionDispatcher& dispatcher, const PairFilter& filter);
  // A collider leaving the simulation parts from everything it touched.
  void Forget(const Collider& collider);

 private:
  using Pair = std::pair<std::uint64_t, std::uint64_t>;  // creation serials, lower first
  // Sorted; kept between steps with their storage.
  std::vector<Pair> touching_;
  std::vector<Pair> nowTouching_;
};

}  // namespace engine
