/*
 * Takes a destroyed component out of the index and forwards its transform and type-name queries.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentIndex.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

Component::~Component() {
  // Removed reads the owner's serial, so an ownerless component skips it.
  if (owner_) ComponentIndex::Instance().Removed(*this);
}

Transform& Component::transform() const {
  return owner_->transform();
}

const std::string& Component::typeName() const {
  static const std::string unregistered = "Component";
  return type_ ? type_->name : unregistered;
}

}  // namespace engine
