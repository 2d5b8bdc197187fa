#pragma once

#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Destroys a game object (with its children) or a component at the end of this frame, or
// after `delaySeconds` of scaled time.
void Destroy(Object& object, float delaySeconds = 0.0f);
// Keeps a root object (and its children) alive across scene loads.
void DontDestroyOnLoad(GameObject& object);
// Active objects of the loaded scenes and the kept ones, in creation order.
std::vector<GameObject*> ActiveObjects();

template <typename T>
T* FindObjectOfType() {
  for (GameObject* object : ActiveObjects()) {
    if (T* found = object->GetComponent<T>()) return found;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> found;
  for (GameObject* object : ActiveObjects()) {
    for (T* match : object->GetComponents<T>()) found.push_back(match);
  }
  return found;
}

}  // namespace engine
