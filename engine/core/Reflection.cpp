/*
 * Answers lookups of registered types by name or C++ type, and fills instances from JSON through
 * their field readers. Field and method searches start at the type itself and climb through its
 * bases, so a derived entry hides a base entry of the same name. Each step up resolves the base
 * through the registry at that moment, so a base has to be registered before the first walk that
 * reaches it.
 */
#include "engine/core/Reflection.h"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/ReadContext.h"

namespace engine {
namespace {

[[noreturn]] void RegistrationFault(const std::string& text) {
  Log::Error("type registration: " + text);
  std::abort();
}

template <typename Info>
const Info* FindNamed(const std::vector<Info>& infos, std::string_view name) {
  for (const Info& info : infos) {
    if (info.name == name) return &info;
  }
  return nullptr;
}

}  // namespace

const TypeInfo* TypeInfo::base() const {
  if (!baseType) return nullptr;
  const TypeInfo* found = TypeRegistry::Instance().Find(*baseType);
  if (!found) RegistrationFault(name + " names a base type that never registered");
  return found;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const TypeInfo* type = this; type; type = type->base()) {
    if (const FieldInfo* found = FindNamed(type->fields, field)) return found;
  }
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (const TypeInfo* type = this; type; type = type->base()) {
    if (const MethodInfo* found = FindNamed(type->methods, method)) return found;
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* type = this; type; type = type->base()) {
    // Comparing addresses is enough, because Add refuses a second TypeInfo for the same C++ type.
    if (type == &other) return true;
  }
  return false;
}

void TypeInfo::ReadFields(void* instance, const nlohmann::json& values,
                          ReadContext& context) const {
  if (!values.is_object()) context.Fail("an object of " + name + " fields");
  for (const auto& [key, value] : values.items()) {
    ReadScope scope(context, key);
    // The instance pointer moves up with the type, to the base that declares the field.
    void* at = instance;
    const TypeInfo* owner = this;
    const FieldInfo* field = FindNamed(owner->fields, key);
    // The loop tests toBase but then follows base(), so a type that sets toBase must set baseType
    // too, or owner becomes null.
    while (!field && owner->toBase) {
      at = owner->toBase(at);
      owner = owner->base();
      field = FindNamed(owner->fields, key);
    }
    if (!field) context.Fail("a field of " + name);
    field->read(at, value, context);
  }
  // Runs after all the fields, with the pointer not moved up, and only for this type: a base's own
  // check is not called from here.
  if (check) check(instance, context);
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto found = byType_.find(type);
  return found == byType_.end() ? nullptr : found->second;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  if (byName_.contains(info.name)) RegistrationFault(info.name + " is registered twice");
  if (byType_.contains(info.type))
    RegistrationFault(info.name + " names a C++ type that is registered already");
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  TypeInfo& added = *types_.back();
  // The key is a view into the stored TypeInfo's name, so that name must not change later. The
  // unique_ptr keeps its address fixed while types_ grows.
  byName_.emplace(added.name, &added);
  byType_.emplace(added.type, &added);
  return added;
}

}  // namespace engine
