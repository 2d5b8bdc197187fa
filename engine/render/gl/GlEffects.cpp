/*
 * Draws the scene's transparent objects through one shared quad batch. Sprites and lines go in
 * first, then particles and trails in two rounds, covering before additive. The batch may hold
 * quads back until a flush, so one comes before each blend change inside the rounds and after the
 * last of them.
 */
#include "engine/render/gl/GlEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSprite.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/TrailStrip.h"

namespace engine::gl {

GlEffects::GlEffects(GlQuadBatch& quads, GlTextures& textures)
    : quads_(quads), textures_(textures) {}

void GlEffects::Draw(const Camera& camera, const glm::mat4& viewProjection, GlFrameStats& stats) {
  glEnable(GL_DEPTH_TEST);
  // Depth is still tested, so meshes hide what lies behind them, but not written, so one
  // transparent quad never cuts away another.
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The batch's counter is not reset here; the difference at the end is this pass's share.
  const int callsBefore = quads_.drawCalls();
  quads_.Begin(viewProjection);

  for (const SpriteRenderer* sprite : FindObjectsOfType<SpriteRenderer>()) {
    if (!sprite->enabled()) continue;
    const glm::mat4& m = sprite->transform().localToWorldMatrix();
    // Corners of a unit square at local z = 0, so the object's matrix alone sets its place, turn
    // and size.
    const auto at = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0.0f, 1.0f)); };
    const GLuint texture = textures_.Find(sprite->sprite());
    // A texture of 0 means the sprite has no picture, and a soft dot in its colour stands in.
    quads_.Add({at(-0.5f, -0.5f), at(-0.5f, 0.5f), at(0.5f, 0.5f), at(0.5f, -0.5f)},
               sprite->color(), texture ? QuadMode::Textured : QuadMode::SoftDot, texture);
    stats.triangles += 2;
  }

  const Quaternion facing = camera.transform().rotation();
  // The camera's right and up axes in world space, shared by the particles so that their quads lie
  // parallel to the picture plane.
  const Vector3 right = facing * Vector3(1, 0, 0), up = facing * Vector3(0, 1, 0);
  for (const LineRenderer* line : FindObjectsOfType<LineRenderer>()) {
    if (!line->enabled() || line->positionCount() < 2) continue;
    const std::vector<Vector3>& points = line->positions();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
      const Vector3 along = points[i + 1] - points[i];
      Vector3 side = glm::cross(along, camera.forward());
      // A segment of no length, or one along the view direction, has no side, and normalising it
      // would divide by zero.
      if (glm::length(side) < 1e-6f) continue;
      side = glm::normalize(side) * (line->width() * 0.5f);
      quads_.Add({points[i] - side, points[i] + side, points[i + 1] + side, points[i + 1] - side},
                 line->color(), QuadMode::Plain);
      stats.triangles += 2;
    }
  }

  // Additive light goes last so that it brightens the covering quads instead of being covered by
  // them.
  for (bool additive : {false, true}) {
    // Queued quads must be drawn under the blend function they were added for; in the first round
    // these are the sprites and lines.
    quads_.Flush();
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    DrawParticles(additive, right, up, stats);
    DrawTrails(additive, camera.transform().position(), stats);
  }
  quads_.Flush();
  stats.drawCalls += quads_.drawCalls() - callsBefore;
  // Later passes get covering blending and depth writes back; with writes left off, even a depth
  // clear would do nothing.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_TRUE);
}

void GlEffects::DrawParticles(bool additive, const Vector3& right, const Vector3& up,
                              GlFrameStats& stats) {
  for (const ParticleSystem* system : FindObjectsOfType<ParticleSystem>()) {
    // The additive test puts a system in exactly one of the two rounds.
    if (!system->enabled() || system->additive() != additive || system->particles().empty())
      continue;
    for (const ParticleSystem::Particle& particle : system->particles()) {
      const ParticleSprite sprite = SpriteOf(*system, particle);
      const Vector3 r = right * sprite.halfSize, u = up * sprite.halfSize;
      const Vector3& centre = sprite.centre;
      quads_.Add({centre - r - u, centre - r + u, centre + r + u, centre + r - u}, sprite.color,
                 QuadMode::SoftDot);
      stats.triangles += 2;
    }
  }
}

// Takes the eye's position, not the camera's axes, because the strip turns each stretch towards
// the eye separately.
void GlEffects::DrawTrails(bool additive, const Vector3& eye, GlFrameStats& stats) {
  for (const TrailRenderer* trail : FindObjectsOfType<TrailRenderer>()) {
    if (!trail->enabled() || trail->additive() != additive) continue;
    for (const TrailQuad& quad : TrailStrip(*trail, eye)) {
      quads_.Add(quad.corners, quad.colors, QuadMode::SoftBand);
      stats.triangles += 2;
    }
  }
}

}  // namespace engine::gl
