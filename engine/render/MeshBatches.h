#pragma once

#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

// Instances gathered into one batch per mesh. A mesh keeps its batch (and the batch its room)
// from frame to frame, so gathering a frame allocates nothing once the scene has been seen.
class MeshBatches {
 public:
  explicit MeshBatches(std::vector<MeshBatch>& batches) : batches_(batches) {}

  // Empties every batch, keeping them and their room.
  void Clear();
  void Add(const Mesh& mesh, const MeshInstance& instance);

 private:
  std::vector<MeshBatch>& batches_;
  std::unordered_map<const Mesh*, std::size_t> slots_;
};

}  // namespace engine
