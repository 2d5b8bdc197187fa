/*
 * Reads the list of scene files from build.json and answers lookups by index or name.
 * ReadScenePaths throws at the first thing wrong, and Read turns that into a logged error; paths_
 * is assigned only when every entry has passed, so the list is whole or empty.
 */
#include "engine/content/BuildList.h"

#include "engine/content/ContentError.h"
#include "engine/content/JsonFile.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kFile = "build.json";

std::vector<std::string> ReadScenePaths(const std::filesystem::path& contentRoot) {
  const nlohmann::json document = ReadJsonFile(contentRoot, kFile);
  constexpr std::string_view kExpected = "an object with a \"scenes\" array of scene paths";
  if (!document.is_object() || !document.contains("scenes"))
    throw ContentError(kFile, "", kExpected);
  for (const auto& [key, value] : document.items()) {
    if (key != "scenes") throw ContentError(kFile, "/" + key, kExpected);
  }
  const nlohmann::json& scenes = document["scenes"];
  // An empty list has no boot scene, and the game would stop without a word.
  if (!scenes.is_array() || scenes.empty())
    throw ContentError(kFile, "/scenes", "an array of scene paths, the boot scene first");
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    // The overload with an error code reports a disk error as false; the throwing one would raise
    // a filesystem_error, which Read does not catch.
    std::error_code ignored;
    if (!scenes[i].is_string() ||
        !std::filesystem::is_regular_file(contentRoot / scenes[i].get<std::string>(), ignored))
      throw ContentError(kFile, "/scenes/" + std::to_string(i),
                         "the path of a scene file in the content folder");
    paths.push_back(scenes[i].get<std::string>());
  }
  return paths;
}

}  // namespace

BuildList BuildList::Read(const std::filesystem::path& contentRoot) {
  BuildList list;
  try {
    list.paths_ = ReadScenePaths(contentRoot);
  } catch (const ContentError& error) {
    Log::Error(error.what());
  }
  return list;
}

std::string BuildList::name(int index) const {
  return std::filesystem::path(path(index)).stem().string();
}

// Case matters, and of two scenes with one stem, such as a/Menu.json and b/Menu.json, the first in
// build order is found.
int BuildList::IndexOf(std::string_view sceneName) const {
  for (int i = 0; i < count(); ++i) {
    if (name(i) == sceneName) return i;
  }
  return -1;
}

}  // namespace engine
