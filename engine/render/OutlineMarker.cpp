/*
 * Registers the marker component so it can be known by name.
 */
#include "engine/render/OutlineMarker.h"

#include "engine/core/TypeBuilder.h"

namespace engine {
namespace {
const ComponentRegistration<OutlineMarker> registration{"OutlineMarker"};
}  // namespace
}  // namespace engine
