#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// How a live particle shows: the centre of its camera-facing square, half the square's side and
// its colour, faded with age. The renderer draws exactly this, and whatever measures what a
// player sees of an effect reads the same.
struct ParticleSprite {
  Vector3 centre{0.0f};
  float halfSize = 0.0f;
  Color color = Colors::white;
};

ParticleSprite SpriteOf(const ParticleSystem& system, const ParticleSystem::Particle& particle);

}  // namespace engine
