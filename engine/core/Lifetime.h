#pragma once

#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"

namespace engine {

// Destroys a game object (with its children) or a component at the end of this frame, or
// after `delaySeconds` of scaled time.
void Destroy(Object& object, float delaySeconds = 0.0f);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);
// Active objects of the loaded scenes and the kept ones, in creation order.
std::vector<GameObject*> ActiveObjects();

// Whether finds see the object: live in a loaded scene or kept, and active.
inline bool Findable(const GameObject& object) {
  return object.isLive() && object.activeInHierarchy();
}

template <typename T>
T* FindObjectOfType() {
  for (const ComponentIndex::Entry& entry : ComponentIndex::Instance().Of<T>()) {
    if (Findable(entry.pointer->gameObject())) return AsComponent<T>(entry.pointer);
  }
  return nullptr;
}

// In the order of ActiveObjects(), each object's in the order it lists them.
template <typename T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> found;
  for (const ComponentIndex::Entry& entry : ComponentIndex::Instance().Of<T>()) {
    if (Findable(entry.pointer->gameObject())) found.push_back(AsComponent<T>(entry.pointer));
  }
  return found;
}

}  // namespace engine
