#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct ParsedObjectFile;
struct TypeInfo;

// A template file, checked when first loaded: a list of objects that Instantiate copies, the
// first object without a parent being the root. References between its objects point at the
// new copies each time. A scene file is kept the same way.
class Template {
 public:
  Template(std::string path, nlohmann::json document)
      : path_(std::move(path)), document_(std::move(document)) {}
  // What was read of it points into its document.
  Template(const Template&) = delete;
  Template& operator=(const Template&) = delete;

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

  // Its objects as the first build that worked read them; null before.
  const ParsedObjectFile* parsed() const { return parsed_.get(); }
  void parsed(std::shared_ptr<const ParsedObjectFile> form) const { parsed_ = std::move(form); }

 private:
  std::string path_;
  nlohmann::json document_;
  mutable std::vector<std::pair<const TypeInfo*, bool>> rootHas_;
  mutable std::shared_ptr<const ParsedObjectFile> parsed_;
};

}  // namespace engine
