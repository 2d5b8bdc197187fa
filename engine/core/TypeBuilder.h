#pragma once

#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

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

// The index in MethodArgument of a method's parameter type.
template <typename A, std::size_t I = 1>
constexpr std::size_t ArgumentKindOf() {
  if constexpr (I == std::variant_size_v<MethodArgument>)
    static_assert(!sizeof(A), "methods bound by name take no argument, bool, int, float or string");
  else if constexpr (std::is_same_v<std::remove_cvref_t<A>,
                                    std::variant_alternative_t<I, MethodArgument>>)
    return I;
  else
    return ArgumentKindOf<A, I + 1>();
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
  TypeBuilder& Field(std::string name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>, "a field of the type or of one of its bases");
    info_.fields.push_back(
        {std::move(name),
         [member](void* instance, const nlohmann::json& value, ReadContext& context) {
           FieldCodec<V>::Read(value, detail::InstanceAs<T>(instance).*member, context);
         }});
    return *this;
  }

  template <typename Owner>
  TypeBuilder& Method(std::string name, void (Owner::*method)()) {
    CheckMethodOwner<Owner>();
    info_.methods.push_back({std::move(name), 0, [method](Object& target, const MethodArgument&) {
                               (static_cast<T&>(target).*method)();
                             }});
    return *this;
  }

  template <typename Owner, typename A>
  TypeBuilder& Method(std::string name, void (Owner::*method)(A)) {
    CheckMethodOwner<Owner>();
    constexpr std::size_t kind = detail::ArgumentKindOf<A>();
    info_.methods.push_back(
        {std::move(name), kind, [method](Object& target, const MethodArgument& argument) {
           (static_cast<T&>(target).*method)(std::get<kind>(argument));
         }});
    return *this;
  }

  // Inherits the fields and methods of B, which registers on its own.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "a base class of the type");
    info_.baseType = std::type_index(typeid(B));
    info_.toBase = [](void* instance) {
      return detail::ErasedInstance<B>(detail::InstanceAs<T>(instance));
    };
    return *this;
  }

  // A rule checked after the fields of a record or component are read (see TypeInfo::check).
  TypeBuilder& Check(void (*check)(const T& instance, ReadContext& context)) {
    info_.check = [check](const void* instance, ReadContext& context) {
      check(detail::InstanceAs<T>(const_cast<void*>(instance)), context);
    };
    return *this;
  }

 private:
  template <typename Owner>
  static constexpr void CheckMethodOwner() {
    static_assert(std::is_base_of_v<Object, T>, "only components have callable methods");
    static_assert(std::is_base_of_v<Owner, T>, "a method of the type or of one of its bases");
  }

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
    // An abstract type registers for its fields, methods and name only: content cannot add it.
    if constexpr (!std::is_abstract_v<T>)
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
