/*
 * Checks the counts and indexes given to a line's point list: a bad one is logged and the list
 * stays as it was. Both accessors by index go through InRange, which does the logging, so they add
 * no message of their own. The points, width and colour are also bound as fields, for content to
 * set.
 */
#include "engine/render/LineRenderer.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace engine {

void LineRenderer::positionCount(int count) {
  if (count < 0) {
    Log::Error("LINE RENDERER ERROR -> positionCount can't be negative (" + std::to_string(count) +
               ")");
    return;
  }
  positions_.resize(static_cast<std::size_t>(count), Vector3(0.0f));
}

bool LineRenderer::InRange(int index, const char* operation) const {
  if (index >= 0 && index < positionCount()) return true;
  Log::Error(std::string("LINE RENDERER ERROR -> ") + operation + " index " +
             std::to_string(index) + " is out of range (positionCount " +
             std::to_string(positionCount()) + ")");
  return false;
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (InRange(index, "SetPosition")) positions_[static_cast<std::size_t>(index)] = position;
}

// A bad index yields the origin, which a caller can't tell from a point that lies there.
Vector3 LineRenderer::GetPosition(int index) const {
  return InRange(index, "GetPosition") ? positions_[static_cast<std::size_t>(index)]
                                       : Vector3(0.0f);
}

void LineRenderer::Reflect(TypeBuilder<LineRenderer>& type) {
  type.Field("positions", &LineRenderer::positions_)
      .Field("width", &LineRenderer::width_)
      .Field("color", &LineRenderer::color_);
}

namespace {
const ComponentRegistration<LineRenderer> registration{"LineRenderer"};
}  // namespace

}  // namespace engine
