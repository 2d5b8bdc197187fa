/*
 * Turns sprites, lines, particles and trails into world-space quads and appends them to two lists
 * that the caller owns and empties beforehand. The gatherers work alike: they walk the components
 * of one type, skip the disabled ones and add quads whose corners run in order round the edge. Of
 * the camera they need just its forward direction, rotation and position. GatherEffects fixes the
 * order within the covering list: sprites, lines, particles, trails.
 */
#include "engine/render/EffectGather.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/TrailStrip.h"

namespace engine {
namespace {

Quad InOneColour(const std::array<Vector3, 4>& corners, const Color& color, QuadMode mode,
                 TextureHandle texture = 0) {
  return {corners, {color, color, color, color}, mode, texture};
}

void GatherSprites(SpriteTable& sprites, std::vector<Quad>& quads) {
  for (const SpriteRenderer* sprite : FindObjectsOfType<SpriteRenderer>()) {
    if (!sprite->enabled()) continue;
    const glm::mat4& m = sprite->transform().localToWorldMatrix();
    // Corners half a unit from the centre make a square of side 1, so the object's scale is the
    // sprite's size: a scale of 2 gives a side of 2.
    const auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    // A handle of 0 means no texture was found; the sprite is then drawn as a soft dot in its own
    // colour.
    const TextureHandle texture = sprites.Find(sprite->sprite());
    quads.push_back(
        InOneColour({at(-0.5f, -0.5f), at(-0.5f, 0.5f), at(0.5f, 0.5f), at(0.5f, -0.5f)},
                    sprite->color(), texture ? QuadMode::Textured : QuadMode::SoftDot, texture));
  }
}

void GatherLines(const Vector3& forward, std::vector<Quad>& quads) {
  for (const LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
    if (!line->enabled() || line->positionCount() < 2) continue;
    const std::vector<Vector3>& points = line->positions();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vector3 along = points[i + 1] - points[i];
      // Square to both the segment and the view direction, so the ribbon turns its full width to
      // the camera.
      Vector3 side = glm::cross(along, forward);
      // A segment of no length, or one seen end-on, has no side direction; normalizing it would
      // divide by about zero.
      if (glm::length(side) < 1e-6f) continue;
      side = glm::normalize(side) * (line->width() * 0.5f);
      quads.push_back(InOneColour(
          {points[i] - side, points[i] + side, points[i + 1] + side, points[i + 1] - side},
          line->color(), QuadMode::Plain));
    }
  }
}

void GatherParticles(const Quaternion& facing, std::vector<Quad>& covering,
                     std::vector<Quad>& additive) {
  // One pair of axes from the camera's rotation serves every particle, so the squares lie parallel
  // to the view plane.
  const Vector3 right = facing * Vector3(1, 0, 0), up = facing * Vector3(0, 1, 0);
  for (const ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
    if (!system->enabled()) continue;
    std::vector<Quad>& quads = system->additive() ? additive : covering;
    for (const ParticleSystem::Particle& particle : system->particles()) {
      const ParticleSprite sprite = SpriteOf(*system, particle);
      const Vector3 r = right * sprite.halfSize, u = up * sprite.halfSize;
      const Vector3& centre = sprite.centre;
      quads.push_back(InOneColour({centre - r - u, centre - r + u, centre + r + u, centre + r - u},
                                  sprite.color, QuadMode::SoftDot));
    }
  }
}

void GatherTrails(const Vector3& eye, std::vector<Quad>& covering, std::vector<Quad>& additive) {
  for (const TrailRenderer* trail : FindObjectsOfType<TrailRenderer>()) {
    if (!trail->enabled()) continue;
    std::vector<Quad>& quads = trail->additive() ? additive : covering;
    for (const TrailQuad& quad : TrailStrip(*trail, eye))
      quads.push_back({quad.corners, quad.colors, QuadMode::SoftBand, 0});
  }
}

}  // namespace

void GatherEffects(const Camera& camera, SpriteTable& sprites, std::vector<Quad>& covering,
                   std::vector<Quad>& additive) {
  GatherSprites(sprites, covering);
  GatherLines(camera.forward(), covering);
  GatherParticles(camera.transform().rotation(), covering, additive);
  GatherTrails(camera.transform().position(), covering, additive);
}

}  // namespace engine
