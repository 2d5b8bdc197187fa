#pragma once

#include <array>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class TrailRenderer;

// One stretch of a trail's ribbon. Corners go round the quad: the newer end's two edges, then
// the older end's; corners 1 and 2 lie on one edge of the ribbon, 0 and 3 on the other.
struct TrailQuad {
  std::array<Vector3, 4> corners;
  std::array<Color, 4> colors;
};

// The ribbon of `trail` as seen from `eye`: from the newest recorded point back to where the
// object was `time` seconds ago (the last stretch cut there), one quad per stretch, each end as
// wide and coloured as its age makes it, the face turned round the path towards the eye. A
// stretch seen end-on, pointing at the eye, has no width to show and is left out.
std::vector<TrailQuad> TrailStrip(const TrailRenderer& trail, const Vector3& eye);

}  // namespace engine
