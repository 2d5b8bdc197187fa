/*
 * Works out a particle's place, size and colour from its serial number and time of death, so no
 * position is stored and the same clock gives the same sprite.
 */
#include "engine/render/ParticleSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Trig.h"

namespace engine {
namespace {

// A direction on the unit sphere picked by a particle's serial number.
Vector3 ParticleDirection(std::uint64_t serial) {
  // Mixes the serial so that neighbours fly apart; serial 0 stays 0 and gives (0, 1, 0).
  std::uint64_t h = serial * 0x9E3779B97F4A7C15ull;
  h ^= h >> 31;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 29;
  const float u = static_cast<float>(h & 0xFFFF) / 65535.0f;
  const float v = static_cast<float>((h >> 16) & 0xFFFF) / 65535.0f;
  // Even steps in height cover equal areas of the sphere, so directions do not crowd at the poles.
  const float y = 1.0f - 2.0f * u;
  const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
  const float angle = 2.0f * kPi * v;
  return {r * Cos(angle), y, r * Sin(angle)};
}

}  // namespace

ParticleSprite SpriteOf(const ParticleSystem& system, const ParticleSystem::Particle& particle) {
  // Keeps the division by lifetime below from dividing by zero.
  const float lifetime = std::max(system.startLifetime(), 1e-3f);
  const float age = static_cast<float>(lifetime - (particle.death - system.clock()));
  const float t = std::clamp(age / lifetime, 0.0f, 1.0f);
  ParticleSprite sprite;
  sprite.centre = system.transform().position() +
                  ParticleDirection(particle.serial) * system.startSpeed() * age;
  sprite.halfSize = system.startSize() * (1.0f - 0.5f * t) * 0.5f;
  sprite.color = system.startColor();
  sprite.color.a *= 1.0f - t;
  return sprite;
}

}  // namespace engine
