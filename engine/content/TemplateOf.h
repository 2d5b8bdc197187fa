#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldCodecRefs.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Reflection.h"

namespace engine {

// A template whose root object must carry a component of type C: a field the code will ask
// for that component on. Content naming a template without it fails when read, naming the
// template and the component, instead of failing when the game first makes a copy.
template <typename C>
struct TemplateOf {
  TemplateRef ref;

  operator const TemplateRef&() const { return ref; }
  explicit operator bool() const { return static_cast<bool>(ref); }
};

namespace detail {
// Whether the root of `source` (followed through nested templates) has a component of `type`.
bool TemplateRootHas(const TemplateRef& source, const TypeInfo& type, ReadContext& context);
}  // namespace detail

template <typename C>
struct FieldCodec<TemplateOf<C>> {
  static void Read(const nlohmann::json& value, TemplateOf<C>& field, ReadContext& context) {
    FieldCodec<TemplateRef>::Read(value, field.ref, context);
    const TypeInfo* type = TypeOf<C>();
    if (field.ref && type && !detail::TemplateRootHas(field.ref, *type, context))
      context.Fail("a template whose root object has a " + type->name + " component");
  }
};

}  // namespace engine
