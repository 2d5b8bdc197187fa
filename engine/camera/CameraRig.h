#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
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

  // The one global axis-input hook: every virtual camera that turns by input reads its named
  // axes ("Mouse X", "Mouse Y") through GetInputAxis, which asks the hook when one is set and
  // the engine's input axes otherwise. Setting an empty hook goes back to the input axes.
  using AxisInputHook = std::function<float(std::string_view axisName)>;
  void SetAxisInputHook(AxisInputHook hook) { axisHook_ = std::move(hook); }
  float GetInputAxis(std::string_view axisName) const;

  void OnPhase(FramePhase phase) override;

 private:
  struct Enabled {
    Ref<VirtualCamera> camera;
    std::uint64_t order;  // when it was enabled; later is higher
  };

  std::vector<Enabled> cameras_;
  std::vector<Ref<CameraBrain>> brains_;
  std::uint64_t nextOrder_ = 1;
  AxisInputHook axisHook_;
};

}  // namespace engine
