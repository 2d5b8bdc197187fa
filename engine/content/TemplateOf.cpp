/*
 * Answers whether a template's root object carries a component of a given type, by walking the
 * template's JSON rather than building its objects. RootHas does the walk, stepping into nested
 * templates, and TemplateRootHas stores the answer on the template.
 */
#include "engine/content/TemplateOf.h"

#include <nlohmann/json.hpp>
#include <string>

#include "engine/content/Template.h"

namespace engine::detail {
namespace {

// Nested templates are followed this deep at most; the loader has refused deeper cycles.
constexpr int kMostNesting = 16;

bool RootHas(const Template& source, const TypeInfo& type, ReadContext& context, int depth) {
  const nlohmann::json& objects = source.document()["objects"];
  for (const nlohmann::json& object : objects) {
    if (object.contains("parent")) continue;
    if (object.contains("template")) {
      // Depth starts at 0, so sixteen nested templates are followed and a seventeenth gives false.
      if (depth >= kMostNesting || !object["template"].is_string()) return false;
      const TemplateRef inner = context.LoadTemplate(object["template"].get<std::string>());
      return inner && RootHas(*inner, type, context, depth + 1);
    }
    for (const nlohmann::json& component : object.value("components", nlohmann::json::array())) {
      const TypeInfo* found = TypeRegistry::Instance().Find(component.value("type", ""));
      if (found && found->IsA(type)) return true;
    }
    return false;
  }
  return false;
}

}  // namespace

bool TemplateRootHas(const TemplateRef& source, const TypeInfo& type, ReadContext& context) {
  // Null means not asked yet; a pointer to false is a known answer, so negative results are reused
  // too.
  if (const bool* known = source->rootHas(type)) return *known;
  const bool has = RootHas(*source, type, context, 0);
  source->rootHas(type, has);
  return has;
}

}  // namespace engine::detail
