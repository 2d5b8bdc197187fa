#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;
class ReadContext;

// The argument an authored call passes; the alternative's index is the method's argument kind.
using MethodArgument = std::variant<std::monostate, bool, int, float, std::string>;

struct FieldInfo {
  std::string name;
  // Reads an authored value into the field of `instance`. A component travels as its
  // Component* (so a base component's fields read the same pointer), a record as a pointer to
  // the record itself.
  std::function<void(void* instance, const nlohmann::json& value, ReadContext& context)> read;
};

struct MethodInfo {
  std::string name;
  // The kind of argument the method takes: the index of its alternative in MethodArgument.
  std::size_t argumentKind = 0;
  std::function<void(Object& target, const MethodArgument& argument)> call;
};

enum class TypeKind { Component, Record, Enum };

// What the registry knows of one type: its name in content, how to make one, its authored
// fields and the methods content may call by name.
struct TypeInfo {
  TypeInfo(std::string typeName, std::type_index cppType, TypeKind typeKind)
      : name(std::move(typeName)), type(cppType), kind(typeKind) {}

  std::string name;
  std::type_index type;
  TypeKind kind;
  // The registered type whose fields and methods this one inherits. Kept as a type and looked
  // up when first needed, since registrations in different files run in no fixed order.
  std::optional<std::type_index> baseType;
  // Turns an instance pointer of this type (as FieldInfo::read takes it) into one of the base.
  void* (*toBase)(void* instance) = nullptr;
  std::function<Component&(GameObject&)> addComponent;  // components, unless abstract
  std::function<std::shared_ptr<void>()> makeRecord;    // records (data assets, nested values)
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  std::vector<std::pair<std::string, int>> enumValues;  // enums
  // Checks a record or component once its fields are read, for rules about what was read (a
  // name that must match another field's entry, a count in its range); fails through the
  // context like a field reader.
  std::function<void(const void* instance, ReadContext& context)> check;

  // The registered base, or null. A base that never registered is a programming error and
  // aborts.
  const TypeInfo* base() const;
  // Fields and methods are looked up on the type, then on its bases.
  const FieldInfo* FindField(std::string_view field) const;
  const MethodInfo* FindMethod(std::string_view method) const;
  bool IsA(const TypeInfo& other) const;
  // Reads a JSON object of authored fields into `instance` (see FieldInfo::read); a name that
  // is no field of this type or its bases fails the read. Absent fields keep their values.
  void ReadFields(void* instance, const nlohmann::json& fields, ReadContext& context) const;
};

class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  // Adds a type; a second type under the same name or C++ type is a programming error and
  // aborts.
  TypeInfo& Add(TypeInfo info);

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string_view, const TypeInfo*> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
};

// Looked up once a type has registered: the loader asks for every field it reads, and hashing
// a type's name each time is most of the cost of a lookup. Registered types are never removed.
template <typename T>
const TypeInfo* TypeOf() {
  static const TypeInfo* registered = nullptr;
  if (!registered) registered = TypeRegistry::Instance().Find(std::type_index(typeid(T)));
  return registered;
}

}  // namespace engine
