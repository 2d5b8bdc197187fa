#pragma once

#include <limits>
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0;
  Collider* collider = nullptr;
};

// The current engine's physics world. Layer masks are bitmasks of layers 0-31 (1 << layer);
// queries see colliders as the world stands now, including transforms moved since the last
// step, and never see disabled or destroyed ones. A query changes nothing the next step
// computes, so a run that looks at the world plays as one that does not.
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  // How far a ray with no maximum distance reaches.
  static constexpr float kRayReach = 10000.0f;

  // The nearest collider along the ray (the direction need not be unit length).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      int layerMask = kAllLayers);
  // Colliders whose shape overlaps the sphere, each once, in the order the colliders were
  // created.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                              int layerMask = kAllLayers);
  // Whether queries report trigger colliders; true by default.
  static bool queriesHitTriggers();
  static void queriesHitTriggers(bool value);
  static Vector3 gravity();
  static void gravity(const Vector3& value);
  // Colliders on two ignored layers pass through each other and report no contacts; queries
  // still see them.
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
};

}  // namespace engine
