/*
 * Counts a frame's opaque copies, interface quads and labels afresh on each call.
 */
#include "engine/render/DrawList.h"

namespace engine {

std::size_t DrawList::MeshInstances() const {
  std::size_t count = 0;
  for (const MeshBatch& batch : opaque) count += batch.instances.size();
  return count;
}

std::size_t DrawList::InterfaceQuads() const {
  std::size_t count = 0;
  for (const InterfaceItem& item : interface) count += std::holds_alternative<Quad>(item);
  return count;
}

std::size_t DrawList::TextRuns() const {
  // Right only while InterfaceItem has no third alternative.
  return interface.size() - InterfaceQuads();
}

}  // namespace engine
