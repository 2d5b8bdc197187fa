/*
 * Asks libepoxy about the current context, so one must be current.
 */
#include "engine/render/gl/GlApi.h"

namespace engine::gl {

bool ContextIsGles() {
  return !epoxy_is_desktop_gl();
}

}  // namespace engine::gl
