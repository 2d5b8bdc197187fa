/*
 * Registers the Image component and reflects its sprite name on top of Graphic's fields.
 */
#include "engine/ui/Image.h"

#include "engine/core/TypeBuilder.h"

namespace engine {

void Image::Reflect(TypeBuilder<Image>& type) {
  type.Base<Graphic>().Field("sprite", &Image::sprite_);
}

namespace {
const ComponentRegistration<Image> registration{"Image"};
}  // namespace

}  // namespace engine
