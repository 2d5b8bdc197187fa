#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

namespace engine {

class FileReadContext;
class GameObject;

// Builds the objects of a scene or template document, detached and in file order: first every
// object with its components, then parents and local poses, then component fields, so that
// parents and references may name objects further down the file. Bad content throws
// ContentError and the objects built so far are dropped without any callback.
std::vector<std::unique_ptr<GameObject>> ReadObjectFile(const nlohmann::json& document,
                                                        FileReadContext& context);

}  // namespace engine
