#pragma once

#include <concepts>
#include <memory>
#include <type_traits>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;

// Fields that point at other things: objects of the same file, shared data assets, templates
// and authored calls. `null` means none.

namespace codec {

// { "ref": "<object id>" }
GameObject* ReadObjectRef(const nlohmann::json& value, ReadContext& context);
// { "ref": "<object id>" } or { "ref": "<object id>", "component": "TypeName" }: the first
// component of the object that `matches` (and is a TypeName when one is named).
Component* ReadComponentRef(const nlohmann::json& value, ReadContext& context,
                            const TypeInfo* wanted, bool (*matches)(const Component&));
// { "asset": "levels/s1-l1.json" }: a record of `type`, loaded once and shared.
std::shared_ptr<void> ReadAssetRef(const nlohmann::json& value, const TypeInfo& type,
                                   ReadContext& context);

}  // namespace codec

template <>
struct FieldCodec<Ref<GameObject>> {
  static void Read(const nlohmann::json& value, Ref<GameObject>& field, ReadContext& context);
};

template <>
struct FieldCodec<Ref<Transform>> {
  static void Read(const nlohmann::json& value, Ref<Transform>& field, ReadContext& context);
};

template <typename C>
requires std::derived_from<C, Component>
struct FieldCodec<Ref<C>> {
  static void Read(const nlohmann::json& value, Ref<C>& field, ReadContext& context) {
    Component* found = codec::ReadComponentRef(
        value, context, TypeOf<C>(),
        [](const Component& component) { return dynamic_cast<const C*>(&component) != nullptr; });
    field = dynamic_cast<C*>(found);
  }
};

template <typename R>
struct FieldCodec<std::shared_ptr<R>> {
  static void Read(const nlohmann::json& value, std::shared_ptr<R>& field, ReadContext& context) {
    const TypeInfo& type = codec::RegisteredType(TypeOf<std::remove_const_t<R>>(), context);
    field = std::static_pointer_cast<R>(codec::ReadAssetRef(value, type, context));
  }
};

// { "template": "templates/x.json" }
template <>
struct FieldCodec<TemplateRef> {
  static void Read(const nlohmann::json& value, TemplateRef& field, ReadContext& context);
};

// [ { "target": "<object id>", "call": "Method", "component"?: "TypeName", "arg"?: value } ]:
// without "component", the first component of the target whose type has the method. "arg" is
// there exactly when the method takes an argument, and of its kind.
template <>
struct FieldCodec<AuthoredEvent> {
  static void Read(const nlohmann::json& value, AuthoredEvent& field, ReadContext& context);
};

}  // namespace engine
