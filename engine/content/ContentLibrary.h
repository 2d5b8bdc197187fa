#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/ReadContext.h"

namespace engine {

class FileReadContext;
class GameObject;
struct TypeInfo;

// The engine's view of content/: builds the objects of scene and template files and keeps the
// data assets and templates they refer to, each loaded once per path and shared. A file that
// fails leaves nothing behind, not even the assets and templates first loaded for it.
class ContentLibrary : public EngineService {
 public:
  // The current engine's content folder.
  ContentLibrary();
  explicit ContentLibrary(std::filesystem::path contentRoot);

  using Objects = std::vector<std::unique_ptr<GameObject>>;

  // The objects of a scene or template file, detached; on bad content, one error line and
  // nothing.
  std::optional<Objects> ReadObjects(std::string_view file);
  std::optional<Objects> ReadObjects(const Template& source);

  // For field readers: `referrer` reports a bad path where it is written.
  std::shared_ptr<void> LoadAsset(std::string_view path, const TypeInfo& type,
                                  ReadContext& referrer);
  TemplateRef LoadTemplate(std::string_view path, ReadContext& referrer);
  // For readers of other content files (sounds, say): `path` normalised, once it names a file
  // inside the content folder; else `referrer` fails.
  std::string CheckedPath(std::string_view path, ReadContext& referrer) const;
  const std::filesystem::path& root() const { return root_; }

 private:
  struct Asset {
    const TypeInfo* type;
    std::shared_ptr<void> value;
  };
  enum class Cache { Assets, Templates };

  // Runs a read that may throw ContentError; on failure logs its line and forgets what the
  // read added to the caches.
  template <typename Read>
  auto Guarded(Read read) -> std::optional<decltype(read())>;
  std::shared_ptr<void> ReadAsset(const std::string& path, const TypeInfo& type,
                                  ReadContext& referrer);

  std::filesystem::path root_;
  std::unordered_map<std::string, Asset> assets_;
  std::unordered_map<std::string, std::shared_ptr<const Template>> templates_;
  std::vector<std::string> assetsInProgress_;
  // Cache entries added since the outermost read began, to undo when it fails.
  std::vector<std::pair<Cache, std::string>> added_;
  int depth_ = 0;
};

}  // namespace engine
