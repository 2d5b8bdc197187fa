/*
 * Hands the scene's mesh renderers to per-mesh batches, as a transform and a colour each.
 * GatherMeshes fills the lit and shadow batches from the component index; GatherOutlined fills a
 * separate set from the objects the outline effect marks. Neither clears its batches, so the
 * caller does that first.
 */
#include "engine/render/MeshGather.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineEffect.h"

namespace engine {
namespace {

// Dereferences the mesh, so callers must have checked that there is one.
void Add(const MeshRenderer& renderer, MeshBatches& batches) {
  batches.Add(*renderer.sharedMesh(),
              {renderer.transform().localToWorldMatrix(), renderer.color()});
}

}  // namespace

void GatherMeshes(MeshBatches& opaque, MeshBatches& shadowCasters) {
  for (const ComponentIndex::Entry& entry : ComponentIndex::Instance().Of<MeshRenderer>()) {
    if (!Findable(entry.pointer->gameObject())) continue;
    const MeshRenderer& renderer = *AsComponent<MeshRenderer>(entry.pointer);
    if (!renderer.enabled() || !renderer.sharedMesh()) continue;
    Add(renderer, opaque);
    if (renderer.castShadows()) Add(renderer, shadowCasters);
  }
}

std::optional<float> GatherOutlined(MeshBatches& outlined) {
  const OutlineEffect* effect = FindObjectOfType<OutlineEffect>();
  if (!effect || !effect->isActiveAndEnabled()) return std::nullopt;
  for (GameObject* object : effect->OutlinedObjects())
    for (const MeshRenderer* renderer : object->GetComponentsInChildren<MeshRenderer>())
      if (renderer->enabled() && renderer->sharedMesh()) Add(*renderer, outlined);
  // A fill amount of 1.3 comes back as 1.
  return std::clamp(effect->fillAmount(), 0.0f, 1.0f);
}

}  // namespace engine
