/*
 * Loads a content file whole and parses it, turning both an unreadable file and bad JSON into a
 * ContentError.
 */
#include "engine/content/JsonFile.h"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/content/ContentError.h"
#include "engine/content/JsonText.h"

namespace engine {

nlohmann::json ReadJsonFile(const std::filesystem::path& contentRoot, std::string_view file) {
  const std::filesystem::path path = contentRoot / file;
  std::error_code ignored;
  std::ifstream in(path, std::ios::binary);
  // Opening a folder as a stream can succeed on some platforms, hence the file type check; with an
  // error code it returns false instead of throwing.
  if (!std::filesystem::is_regular_file(path, ignored) || !in)
    throw ContentError(file, "", "a readable file");
  std::ostringstream buffer;
  buffer << in.rdbuf();
  JsonProblem problem;
  std::optional<nlohmann::json> document = ParseJson(buffer.str(), JsonComments::Allowed, problem);
  if (!document) throw ContentError(file, problem.place, problem.expected);
  return std::move(*document);
}

}  // namespace engine
