#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Callbacks.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A component known to be a T as that T: a plain downcast for a component type, a cross-cast
// for an interface.
template <typename T>
T* AsComponent(Component* component) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(component);
  else
    return dynamic_cast<T*>(component);
}

// A named thing in a scene: a tag, a layer, an active flag, one transform and its components.
// The scene owns it; it owns its components.
class GameObject final : public Object {
 public:
  // Creates a live object in the active scene.
  static GameObject& Create(std::string name = "GameObject");
  // Creates an object that belongs to no scene yet and receives no callbacks until a scene
  // adopts it; the content loader builds whole files this way so a bad file leaves no trace.
  static std::unique_ptr<GameObject> CreateDetached(std::string name);

  ~GameObject() override;

  const std::string& name() const { return name_; }
  void name(std::string value) { name_ = std::move(value); }
  const std::string& tag() const { return tag_; }
  void tag(std::string value) { tag_ = std::move(value); }
  bool CompareTag(std::string_view other) const { return tag_ == other; }
  int layer() const { return layer_; }
  void layer(int value);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool value);

  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  bool isLive() const { return scene_ != nullptr && !dying_; }

  template <typename T>
  T& AddComponent() {
    return static_cast<T&>(Attach(std::make_unique<T>(), TypeOf<T>(), CallbacksOf<T>()));
  }
  // Adds a component of a registered type.
  Component& AddComponent(const TypeInfo& type);

  template <typename T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (IsComponentOf<T>(*component)) return AsComponent<T>(component.get());
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    CollectOwn(found);
    return found;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_->children()) {
      if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren(found, includeInactive);
    return found;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent()) {
      if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Transform;
  friend class World;

  explicit GameObject(std::string name);
  Component& Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                    CallbackMask callbacks);
  void OnParentChanged();
  template <typename T>
  void CollectOwn(std::vector<T*>& found) const {
    for (const auto& component : components_) {
      if (IsComponentOf<T>(*component)) found.push_back(AsComponent<T>(component.get()));
    }
  }
  template <typename T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    CollectOwn(found);
    for (Transform* child : transform_->children())
      child->gameObject().CollectInChildren(found, includeInactive);
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // activeInHierarchy as last worked out, good while no object's active flag or parent has
  // changed since (the renderer and the finds ask it of every object, every frame).
  mutable std::uint64_t activeCheckedAt_ = 0;
  mutable bool activeInHierarchy_ = true;
  static inline std::uint64_t hierarchyChanges_ = 1;
  bool dying_ = false;  // being torn down: no more callbacks
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
