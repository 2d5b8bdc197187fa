#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
struct TypeInfo;

// Something attached to a game object. The object owns it; nothing else does.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  // The registered type, or null for a component type that never registered.
  const TypeInfo* type() const { return type_; }
  // The registered type name, or "Component".
  const std::string& typeName() const;

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
};

}  // namespace engine
