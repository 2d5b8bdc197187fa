#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct TypeInfo;

// A template file, checked when first loaded: a list of objects that Instantiate copies, the
// first object without a parent being the root. References between its objects point at the
// new copies each time.
class Template {
 public:
  Template(std::string path, nlohmann::json document)
      : path_(std::move(path)), document_(std::move(document)) {}

  // Relative to the content folder.
  const std::string& path() const { return path_; }
  const nlohmann::json& document() const { return document_; }

  // What is known of the root object's components, by type, once asked: a template field is
  // checked every time a scene that names it loads, and the template cannot change under it
  // (a changed file is loaded as a new template).
  const bool* rootHas(const TypeInfo& type) const {
    for (const auto& [known, has] : rootHas_)
      if (known == &type) return &has;
    return nullptr;
  }
  void rootHas(const TypeInfo& type, bool has) const { rootHas_.emplace_back(&type, has); }

 private:
  std::string path_;
  nlohmann::json document_;
  mutable std::vector<std::pair<const TypeInfo*, bool>> rootHas_;
};

}  // namespace engine
