/*
 * Empties last frame's draw list, then refills it from the main camera's view and the interface.
 */
#include "engine/render/FrameBuilder.h"

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/EffectGather.h"
#include "engine/render/InterfaceGather.h"
#include "engine/render/MeshGather.h"
#include "engine/render/WorldViewOf.h"

namespace engine {

const DrawList& FrameBuilder::Build(std::string_view notice) {
  // Everything is emptied before the camera is looked for, so with no main camera the frame holds
  // just the interface and no trace of the last one.
  list_.world.reset();
  list_.outlineFill.reset();
  opaque_.Clear();
  shadowCasters_.Clear();
  outlined_.Clear();
  list_.coveringEffects.clear();
  list_.additiveEffects.clear();
  list_.interface.clear();
  if (const Camera* camera = Camera::main()) {
    list_.world = WorldViewOf(*camera, Screen::renderWidth(), Screen::renderHeight());
    GatherMeshes(opaque_, shadowCasters_);
    GatherEffects(*camera, sprites_, list_.coveringEffects, list_.additiveEffects);
    list_.outlineFill = GatherOutlined(outlined_);
  }
  GatherInterface(sprites_, list_.interface);
  // Added last, since later items lie over earlier ones.
  if (!notice.empty()) AddNotice(notice, list_.interface);
  return list_;
}

}  // namespace engine
