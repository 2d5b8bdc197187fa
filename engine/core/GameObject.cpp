/*
 * Builds game objects around a transform that exists from construction on, and adds later
 * components through one path that fills in owner and type before the component index or the world
 * hears of them. Whether an object is active in its hierarchy is cached per object against a
 * counter all objects share. The world is told of changes only while the object is live.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentIndex.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform->owner_ = this;
  transform->type_ = TypeOf<Transform>();
  transform_ = transform.get();
  components_.push_back(std::move(transform));
  ComponentIndex::Instance().Added(*transform_);
}

GameObject::~GameObject() {
  // Components go in reverse order; the transform, added first, goes last.
  while (!components_.empty()) components_.pop_back();
}

GameObject& GameObject::Create(std::string name) {
  return Engine::Current().world().CreateObject(std::move(name));
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

void GameObject::layer(int value) {
  if (value < 0 || value > 31) {
    Log::Error("A layer is a number from 0 to 31, not " + std::to_string(value) + " (" + name_ +
               ")");
    return;
  }
  layer_ = value;
}

// A cached answer holds while its stamp equals the shared counter; otherwise the parent is asked,
// up to the root if need be. Stamps start at 0 and the counter at 1, so the first call computes.
bool GameObject::activeInHierarchy() const {
  if (activeCheckedAt_ != hierarchyChanges_) {
    const Transform* parent = transform_->parent();
    activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
    activeCheckedAt_ = hierarchyChanges_;
  }
  return activeInHierarchy_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  // Must come before the refresh, or activeInHierarchy could still return the old answer there.
  ++hierarchyChanges_;
  if (isLive()) Engine::Current().world().RefreshSubtree(*this);
}

Component& GameObject::AddComponent(const TypeInfo& type) {
  return type.addComponent(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type,
                              CallbackMask callbacks) {
  component->owner_ = this;
  component->type_ = type;
  // Taken before the move empties the pointer; the component itself stays where it is.
  Component& attached = *component;
  components_.push_back(std::move(component));
  ComponentIndex::Instance().Added(attached);
  if (auto* behaviour = dynamic_cast<Behaviour*>(&attached)) {
    behaviour->callbacks_ = callbacks;
    if (isLive()) Engine::Current().world().OnBehaviourAttached(*behaviour);
  }
  return attached;
}

void GameObject::OnParentChanged() {
  if (isLive()) Engine::Current().world().OnParentChanged(*this);
}

}  // namespace engine
