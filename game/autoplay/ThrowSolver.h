#pragma once

#include <optional>

#include "engine/math/Vector.h"

namespace game {

// What the built-in player knows of an ordinary throw: a stick let go at `release` along the
// aim direction d flies off with (0.1 s, (d.y + 0.25) s, d.z s) for a stick speed s, under
// gravity, while it keeps almost still along the road and the chasers drive into it.
struct ThrowModel {
  float stickSpeed = 0.0f;
  float gravity = 9.81f;
};

// A chaser as the player sees it: where it is and how fast it drives along the road (+x).
struct ChaserSighting {
  engine::Vector3 position;
  float speed = 0.0f;
};

// The aim direction (unit length, pointing back along the road) whose throw meets the chaser
// at `hitHeight` above the road when it drives through the stick's path; none when the chaser
// is not behind the stick, too slow to reach it, or no aim can reach its lane in time.
std::optional<engine::Vector3> SolveThrow(const ThrowModel& model, const engine::Vector3& release,
                                          const ChaserSighting& chaser, float hitHeight);

}  // namespace game
