/*
 * Packs the phases a service takes part in into bits for WantsPhase.
 */
#include "engine/core/EngineService.h"

namespace engine {

EngineService::EngineService(std::initializer_list<FramePhase> phases, ServiceOrder order)
    : order_(order) {
  for (FramePhase phase : phases) phases_ |= 1u << static_cast<int>(phase);
}

}  // namespace engine
