#pragma once

#include <string>
#include <typeinfo>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The one instance of a scene manager T: the cached one while it lives, else the first T in the
// loaded scenes, else a fresh T on a new object named "[SINGLETON <type>]". A scene reload
// destroys the cached instance, so the cache never hands out a manager of an unloaded scene.
template <typename T>
class Singleton : public engine::Behaviour {
 public:
  static T& Instance() {
    if (T* cached = _instance.Get()) return *cached;
    if (T* found = engine::FindObjectOfType<T>()) {
      _instance = found;
      return *found;
    }
    engine::GameObject& holder = engine::GameObject::Create("[SINGLETON " + TypeName() + "]");
    T& created = holder.AddComponent<T>();
    _instance = &created;
    return created;
  }

 private:
  static std::string TypeName() {
    const engine::TypeInfo* type = engine::TypeOf<T>();
    return type ? type->name : typeid(T).name();
  }

  static inline engine::Ref<T> _instance;
};

}  // namespace game
