#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

struct TypeInfo;

// The objects of a scene or template file as its first load read them: what every later load
// builds from without looking up the document's keys again. Views and pointers point into the
// file's document, which outlives this. Component fields stay JSON for the field readers.
struct ParsedObjectFile {
  struct Component {
    const TypeInfo* type;
    const nlohmann::json* fields;  // null when the content sets none
  };
  // A nested template's "fields": the values for the root's component of that type.
  struct Override {
    std::string_view type;
    const nlohmann::json* fields;
  };
  struct Object {
    std::string id;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::string_view templatePath;  // a nested template's entry; empty for a plain object
    std::vector<Component> components;
    std::vector<Override> overrides;
    // Read with the parents and poses, after every object is made.
    std::optional<std::string_view> parent;
    std::optional<Vector3> position;
    std::optional<Quaternion> rotation;
    std::optional<Vector3> scale;
  };

  std::vector<Object> objects;
};

}  // namespace engine
