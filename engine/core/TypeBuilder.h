#pragma once

#include <concepts>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/FieldCodecRefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

namespace engine {

namespace detail {

// The instance pointer FieldInfo::read takes: a component as its Component*, a record as
// itself.
template <typename T>
void* ErasedInstance(T& instance) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<Component*>(&instance);
  else
    return &instance;
}

template <typename T>
T& InstanceAs(void* instance) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T&>(*static_cast<Component*>(instance));
  else
    return *static_cast<T*>(instance);
}

template <typename A>
constexpr std::size_t ArgumentKindOf() {
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<Plain, bool>)
    return 1;
  else if constexpr (std::is_same_v<Plain, int>)
    return 2;
  else if constexpr (std::is_same_v<Plain, float>)
    return 3;
  else if constexpr (std::is_same_v<Plain, std::string>)
    return 4;
  else
    static_assert(!sizeof(A), "methods bound by name take no argument, bool, int, float or string");
}

}  // namespace detail

// Declares the authored fields, the callable methods and the base of a registered type. A type
// gets one through a public `static void Reflect(engine::TypeBuilder<T>&)`, which may bind its
// private members.
template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename Owner, typename V>
  requires std::is_base_of_v<Owner, T> TypeBuilder& Field(std::string name, V Owner::*member) {
    info_.fields.push_back(
        {std::move(name),
         [member](void* instance, const nlohmann::json& value, ReadContext& context) {
           FieldCodec<V>::Read(value, detail::InstanceAs<T>(instance).*member, context);
         }});
    return *this;
  }

  template <typename Owner>
  requires std::is_base_of_v<Owner, T> TypeBuilder& Method(std::string name,
                                                           void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Object, T>, "only components have callable methods");
    info_.methods.push_back({std::move(name), 0, [method](Object& target, const MethodArgument&) {
                               (static_cast<T&>(target).*method)();
                             }});
    return *this;
  }

  template <typename Owner, typename A>
  requires std::is_base_of_v<Owner, T> TypeBuilder& Method(std::string name,
                                                           void (Owner::*method)(A)) {
    static_assert(std::is_base_of_v<Object, T>, "only components have callable methods");
    constexpr std::size_t kind = detail::ArgumentKindOf<A>();
    info_.methods.push_back(
        {std::move(name), kind, [method](Object& target, const MethodArgument& argument) {
           (static_cast<T&>(target).*method)(std::get<kind>(argument));
         }});
    return *this;
  }

  // Inherits the fields and methods of B, which registers on its own.
  template <typename B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) TypeBuilder& Base() {
    info_.baseType = std::type_index(typeid(B));
    info_.toBase = [](void* instance) {
      return detail::ErasedInstance<B>(detail::InstanceAs<T>(instance));
    };
    return *this;
  }

 private:
  TypeInfo& info_;
};

namespace detail {

template <typename T>
void Register(TypeInfo info) {
  TypeBuilder<T> builder(info);
  if constexpr (requires(TypeBuilder<T> & type) { T::Reflect(type); }) T::Reflect(builder);
  TypeRegistry::Instance().Add(std::move(info));
}

}  // namespace detail

// Registers a component type under its content name; once per type, in its own .cpp.
template <typename T>
struct ComponentRegistration {
  static_assert(std::is_base_of_v<Component, T>);

  explicit ComponentRegistration(std::string name) {
    TypeInfo info(std::move(name), typeid(T), TypeKind::Component);
    info.addComponent = [](GameObject& object) -> Component& { return object.AddComponent<T>(); };
    detail::Register<T>(std::move(info));
  }
};

// Registers a plain struct: a nested value of fields, or a data asset.
template <typename T>
struct RecordRegistration {
  static_assert(std::is_default_constructible_v<T>, "records are read into a default value");

  explicit RecordRegistration(std::string name) {
    TypeInfo info(std::move(name), typeid(T), TypeKind::Record);
    info.makeRecord = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
    detail::Register<T>(std::move(info));
  }
};

// Registers an enum with the names content writes for its values.
template <typename E>
struct EnumRegistration {
  static_assert(std::is_enum_v<E>);

  EnumRegistration(std::string name, std::initializer_list<std::pair<std::string, E>> values) {
    TypeInfo info(std::move(name), typeid(E), TypeKind::Enum);
    for (const auto& [valueName, value] : values)
      info.enumValues.emplace_back(valueName, static_cast<int>(value));
    TypeRegistry::Instance().Add(std::move(info));
  }
};

}  // namespace engine
