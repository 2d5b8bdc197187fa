#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// Reads and parses one content file (JSON with comments). Throws ContentError naming `file`
// when it cannot be read or is not valid JSON, with the line and column of a syntax error.
nlohmann::json ReadJsonFile(const std::filesystem::path& contentRoot, std::string_view file);

}  // namespace engine
