/*
 * Registers the component during static initialisation, with its picture name and tint reflected
 * as "sprite" and "color".
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void SpriteRenderer::Reflect(TypeBuilder<SpriteRenderer>& type) {
  type.Field("sprite", &SpriteRenderer::sprite_).Field("color", &SpriteRenderer::color_);
}

namespace {
const ComponentRegistration<SpriteRenderer> registration{"SpriteRenderer"};
}  // namespace

}  // namespace engine
