/*
 * Resolves authored references to objects, components, assets and templates, and the calls of
 * authored events. Each reader checks the JSON's shape and rejects unknown keys, then looks the
 * names up through the context or the type registry. Components are searched for at once, so a
 * target must have its components attached before anything that refers to them is read. Code after
 * a failed check relies on Fail not returning.
 */
#include "engine/core/FieldCodecRefs.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

constexpr std::string_view kObjectRef = "{ \"ref\": \"<object id>\" } or null";
constexpr std::string_view kComponentRef =
    "{ \"ref\": \"<object id>\" } with an optional \"component\": \"<type name>\", or null";

// The value of `key`, which must be a string, with the location moved onto it meanwhile.
template <typename Use>
decltype(auto) WithStringAt(const nlohmann::json& object, std::string_view key,
                            ReadContext& context, std::string_view expected, Use use) {
  // The scope also spans the call to `use`, so a failed lookup is reported at this key and not at
  // the object around it.
  ReadScope scope(context, key);
  // at() throws when the key is absent, so callers make sure of it first, through IsReference or
  // contains.
  const nlohmann::json& value = object.at(std::string(key));
  if (!value.is_string()) context.Fail(expected);
  return use(value.get_ref<const std::string&>());
}

bool IsReference(const nlohmann::json& value, std::string_view key) {
  return value.is_object() && value.contains(key);
}

GameObject& ReadTarget(const nlohmann::json& object, std::string_view key, ReadContext& context) {
  // The lambda spells out its reference return type; without it the object would be returned by
  // value.
  return WithStringAt(object, key, context, "an object id",
                      [&](const std::string& id) -> GameObject& { return context.FindObject(id); });
}

const TypeInfo& ReadComponentType(const nlohmann::json& object, ReadContext& context) {
  return WithStringAt(object, "component", context, "the name of a registered component type",
                      [&](const std::string& name) -> const TypeInfo& {
                        const TypeInfo* type = TypeRegistry::Instance().Find(name);
                        // Registered records and enums are refused as well, since only a component
                        // type can be looked for on an object.
                        if (!type || type->kind != TypeKind::Component)
                          context.Fail("the name of a registered component type");
                        return *type;
                      });
}

// A component of an unregistered type has no TypeInfo to compare, so it matches no named type.
bool ComponentIs(const Component& component, const TypeInfo& type) {
  return component.type() && component.type()->IsA(type);
}

// When several components match, the first in the object's list wins; null when none does.
Component* FirstComponentThatIs(const GameObject& object, const TypeInfo& type) {
  for (const auto& component : object.components()) {
    if (ComponentIs(*component, type)) return component.get();
  }
  return nullptr;
}

// The component an authored call goes to and the method it calls there.
std::pair<Component*, const MethodInfo*> FindCallTarget(const nlohmann::json& call,
                                                        ReadContext& context) {
  GameObject& target = ReadTarget(call, "target", context);
  Component* named = nullptr;
  if (call.contains("component")) {
    const TypeInfo& type = ReadComponentType(call, context);
    named = FirstComponentThatIs(target, type);
    if (!named) {
      // The scope inside ReadComponentType ended when it returned, so the location is moved onto
      // the key again for this failure.
      ReadScope scope(context, "component");
      context.Fail("a component type that the target object has");
    }
  }
  using Found = std::pair<Component*, const MethodInfo*>;
  return WithStringAt(call, "call", context, "the name of a method", [&](const std::string& name) {
    if (named) {
      // type() cannot be null here: `named` was found through ComponentIs, which requires a
      // registered type.
      const MethodInfo* method = named->type()->FindMethod(name);
      if (!method) context.Fail("a method of " + named->typeName() + " that content may call");
      return Found{named, method};
    }
    Found found{nullptr, nullptr};
    // Without a named component, the first one whose type has the method takes the call. If two
    // components both have a method Play, the earlier one is called, and only "component" can pick
    // the other.
    for (const auto& component : target.components()) {
      const TypeInfo* type = component->type();
      found = {component.get(), type ? type->FindMethod(name) : nullptr};
      if (found.second) break;
    }
    // After a search without success `found` still holds the last component looked at, so the
    // method is what gets tested.
    if (!found.second) context.Fail("a method that a component of the target object has");
    return found;
  });
}

MethodArgument ReadArgument(const nlohmann::json& value, std::size_t kind, ReadContext& context) {
  // An empty value of each alternative, in the order of MethodArgument, to read into.
  static const MethodArgument kEmpty[] = {std::monostate{}, false, 0, 0.0f, std::string()};
  // Stops the build when MethodArgument gains an alternative that has no empty value here.
  static_assert(std::size(kEmpty) == std::variant_size_v<MethodArgument>);
  // `kind` is the place of the alternative in MethodArgument and must be within the array. Kind 3
  // copies 0.0f, so the visit below picks the float codec and reads a number.
  MethodArgument argument = kEmpty[kind];
  std::visit(
      [&](auto& read) {
        using V = std::decay_t<decltype(read)>;
        if constexpr (!std::is_same_v<V, std::monostate>) FieldCodec<V>::Read(value, read, context);
      },
      argument);
  return argument;
}

AuthoredCall ReadCall(const nlohmann::json& call, ReadContext& context) {
  constexpr std::string_view kExpected =
      "{ \"target\": \"<object id>\", \"call\": \"<method>\" } with an optional \"component\" "
      "and \"arg\"";
  if (!call.is_object() || !call.contains("target") || !call.contains("call"))
    context.Fail(kExpected);
  codec::ExpectOnlyKeys(call, {"target", "call", "component", "arg"}, context, kExpected);
  // The method has to be found before the argument is looked at, because its argumentKind decides
  // whether "arg" must be there and how it is read.
  const auto [component, method] = FindCallTarget(call, context);
  const bool hasArgument = call.contains("arg");
  if (method->argumentKind == 0 && hasArgument) {
    ReadScope scope(context, "arg");
    context.Fail("no \"arg\": " + method->name + " takes no argument");
  }
  if (method->argumentKind != 0 && !hasArgument)
    context.Fail("an \"arg\" for " + method->name + ", which takes one");
  // A call without an argument keeps the empty monostate.
  AuthoredCall read{Ref<Object>(component), method, {}};
  if (hasArgument) {
    ReadScope scope(context, "arg");
    read.argument = ReadArgument(call["arg"], method->argumentKind, context);
  }
  return read;
}

}  // namespace

namespace codec {

GameObject* ReadObjectRef(const nlohmann::json& value, ReadContext& context) {
  if (value.is_null()) return nullptr;
  if (!IsReference(value, "ref")) context.Fail(kObjectRef);
  ExpectOnlyKeys(value, {"ref"}, context, kObjectRef);
  return &ReadTarget(value, "ref", context);
}

// `matches` decides whether a component fits the field, and an authored "component" narrows the
// choice further. `wanted` serves only the failure text and may be null.
Component* ReadComponentRef(const nlohmann::json& value, ReadContext& context,
                            const TypeInfo* wanted, bool (*matches)(const Component&)) {
  if (value.is_null()) return nullptr;
  if (!IsReference(value, "ref")) context.Fail(kComponentRef);
  ExpectOnlyKeys(value, {"ref", "component"}, context, kComponentRef);
  GameObject& object = ReadTarget(value, "ref", context);
  const TypeInfo* named =
      value.contains("component") ? &ReadComponentType(value, context) : nullptr;
  auto& components = object.components();
  auto found = std::find_if(components.begin(), components.end(), [&](const auto& component) {
    // Both tests must hold for the same component. If an object has two that fit the field, the
    // first is taken unless "component" names the type of the other.
    return matches(*component) && (!named || ComponentIs(*component, *named));
  });
  if (found == components.end()) {
    const std::string wantedName = wanted ? wanted->name : "matching";
    // When the named type is the wanted one, this longer text would only repeat the name, so the
    // shorter one below is used.
    if (named && named != wanted)
      context.Fail("a reference to an object with a " + named->name + " component that is a " +
                   wantedName);
    context.Fail("a reference to an object with a " + wantedName + " component");
  }
  return found->get();
}

std::shared_ptr<void> ReadAssetRef(const nlohmann::json& value, const TypeInfo& type,
                                   ReadContext& context) {
  const std::string expected = "{ \"asset\": \"<path of a " + type.name + " file>\" } or null";
  if (value.is_null()) return nullptr;
  if (!IsReference(value, "asset")) context.Fail(expected);
  ExpectOnlyKeys(value, {"asset"}, context, expected);
  // The asset comes back as an untyped pointer; `type` is what tells LoadAsset which kind is
  // wanted.
  return WithStringAt(value, "asset", context, expected,
                      [&](const std::string& path) { return context.LoadAsset(path, type); });
}

}  // namespace codec

void FieldCodec<Ref<GameObject>>::Read(const nlohmann::json& value, Ref<GameObject>& field,
                                       ReadContext& context) {
  field = codec::ReadObjectRef(value, context);
}

void FieldCodec<Ref<Transform>>::Read(const nlohmann::json& value, Ref<Transform>& field,
                                      ReadContext& context) {
  GameObject* object = codec::ReadObjectRef(value, context);
  // The transform is reached through the object itself, so a "component" key is not accepted here
  // and fails as unknown.
  field = object ? &object->transform() : nullptr;
}

void FieldCodec<TemplateRef>::Read(const nlohmann::json& value, TemplateRef& field,
                                   ReadContext& context) {
  constexpr std::string_view kExpected = "{ \"template\": \"<path of a template file>\" } or null";
  if (value.is_null()) {
    // An authored null clears whatever template the field held by default.
    field = nullptr;
    return;
  }
  if (!IsReference(value, "template")) context.Fail(kExpected);
  codec::ExpectOnlyKeys(value, {"template"}, context, kExpected);
  field = WithStringAt(value, "template", context, kExpected,
                       [&](const std::string& path) { return context.LoadTemplate(path); });
}

void FieldCodec<AuthoredEvent>::Read(const nlohmann::json& value, AuthoredEvent& field,
                                     ReadContext& context) {
  if (!value.is_array()) context.Fail("an array of authored calls");
  // Calls are gathered in a local, so a bad one leaves the field untouched. The finished list
  // replaces the field's earlier calls, and an empty array leaves it with none.
  AuthoredEvent read;
  for (std::size_t i = 0; i < value.size(); ++i) {
    ReadScope scope(context, i);
    read.AddCall(ReadCall(value[i], context));
  }
  field = std::move(read);
}

}  // namespace engine
