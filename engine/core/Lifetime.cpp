/*
 * Forwards destruction and keeping to the current engine's world, and filters its live objects by
 * active state.
 */
#include "engine/core/Lifetime.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/World.h"

namespace engine {

void Destroy(Object& object, float delaySeconds) {
  Engine::Current().world().Destroy(object, delaySeconds);
}

void DontDestroyOnLoad(GameObject& object) {
  Engine::Current().world().DontDestroyOnLoad(object);
}

std::vector<GameObject*> ActiveObjects() {
  std::vector<GameObject*> objects = Engine::Current().world().LiveObjects();
  // Works on a local vector and keeps the order of the objects that remain.
  std::erase_if(objects, [](const GameObject* object) { return !object->activeInHierarchy(); });
  return objects;
}

}  // namespace engine
