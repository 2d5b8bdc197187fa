/*
 * Picks out the scene's objects that have no parent; the returned pointers stay owned by the
 * scene.
 */
#include "engine/core/Scene.h"

#include "engine/core/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (!object->transform().parent()) roots.push_back(object.get());
  }
  return roots;
}

}  // namespace engine
