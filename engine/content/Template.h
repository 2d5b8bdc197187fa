#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

namespace engine {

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

 private:
  std::string path_;
  nlohmann::json document_;
};

}  // namespace engine
