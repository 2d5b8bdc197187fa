#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace engine {

class CameraBrain;
class VirtualCamera;

// Knows the enabled virtual cameras and camera brains, and after LateUpdate has every brain
// place its camera from the live virtual camera.
class CameraRig final : public EngineService {
 public:
  CameraRig();

  void Add(VirtualCamera& camera);
  void Remove(const VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(const CameraBrain& brain);

  // The highest priority of the enabled virtual cameras; of equal ones the one enabled last.
  VirtualCamera* LiveCamera() const;

  void OnPhase(FramePhase phase) override;

 private:
  struct Enabled {
    Ref<VirtualCamera> camera;
    std::uint64_t order;  // when it was enabled; later is higher
  };

  std::vector<Enabled> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::uint64_t nextOrder_ = 1;
};

}  // namespace engine
