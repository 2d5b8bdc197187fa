/*
 * Finds a mesh's batch by its address and appends the instance there.
 */
#include "engine/render/MeshBatches.h"

namespace engine {

void MeshBatches::Clear() {
  for (MeshBatch& batch : batches_) batch.instances.clear();
}

void MeshBatches::Add(const Mesh& mesh, const MeshInstance& instance) {
  // A new mesh takes the index push_back is about to fill; slots stay right as long as batches are
  // neither removed nor reordered.
  const auto [slot, added] = slots_.try_emplace(&mesh, batches_.size());
  if (added) batches_.push_back({&mesh, {}});
  batches_[slot->second].instances.push_back(instance);
}

}  // namespace engine
