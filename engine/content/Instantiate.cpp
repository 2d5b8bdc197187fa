/*
 * Turns a template into live objects in two stages: the library builds detached copies, then the
 * world adopts them into a scene. Both overloads differ only in the scene they pick and in the
 * callback that poses the root between those stages.
 */
#include "engine/content/Instantiate.h"

#include <functional>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Builds the copies, lets `place` pose the root while everything is still detached (so Awake
// sees the final pose), then adopts them into `scene`.
GameObject* Build(const TemplateRef& source, Scene& scene,
                  const std::function<void(Transform& root)>& place) {
  if (!source) {
    Log::Error("Instantiate: the template is null");
    return nullptr;
  }
  Engine& engine = Engine::Current();
  auto objects = engine.Service<ContentLibrary>().ReadObjects(*source);
  if (!objects) return nullptr;
  GameObject* root = nullptr;
  // The first object without a parent counts as the root, the same choice that a nested template
  // makes in ReadObjectFile.
  for (const auto& object : *objects) {
    if (!object->transform().parent()) {
      root = object.get();
      break;
    }
  }
  place(root->transform());
  // Moving the vector hands over ownership but not the objects' addresses, so `root` can still be
  // returned.
  engine.world().Adopt(scene, std::move(*objects));
  return root;
}

}  // namespace

GameObject* Instantiate(const TemplateRef& source, Transform* parent) {
  World& world = Engine::Current().world();
  // A parent that is itself in no scene falls back to the active scene.
  Scene& scene =
      parent && parent->gameObject().scene() ? *parent->gameObject().scene() : world.activeScene();
  return Build(source, scene, [parent](Transform& root) {
    if (parent) root.SetParent(parent, /*worldPositionStays=*/false);
  });
}

GameObject* Instantiate(const TemplateRef& source, const Vector3& position,
                        const Quaternion& rotation) {
  return Build(source, Engine::Current().world().activeScene(),
               [&position, &rotation](Transform& root) {
                 root.position(position);
                 root.rotation(rotation);
               });
}

}  // namespace engine
