#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

// Marks its object for the outline effect while enabled; removing the component (or
// disabling it) takes the object out of the outlines.
class OutlineMarker : public Behaviour {};

}  // namespace engine
