#pragma once

#include <memory>
#include <vector>

namespace engine {

class FileReadContext;
class GameObject;
class Template;

// Builds the objects of a scene or template file, detached and in file order: first every
// object with its components, then parents and local poses, then component fields, so that
// parents and references may name objects further down the file. Bad content throws
// ContentError and the objects built so far are dropped without any callback. The file keeps
// its entries as this first read them, and later builds start from those.
std::vector<std::unique_ptr<GameObject>> ReadObjectFile(const Template& file,
                                                        FileReadContext& context);

}  // namespace engine
