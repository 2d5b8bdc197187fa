#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/StringMap.h"
#include "engine/content/Template.h"
#include "engine/core/EngineService.h"
#include "engine/core/ReadContext.h"

namespace engine {

class FileReadContext;
class GameObject;
struct TypeInfo;

// The engine's view of content/: builds the objects of scene and template files and keeps the
// data assets and templates they refer to. Every file is read and parsed once per run: the
// main scene is reloaded for every level attempt, and each load builds from the kept form. A
// file that fails leaves nothing behind, not even the assets and templates first loaded for
// it, so the next load reads them again.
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
  // The line of the last read that failed, empty when none has.
  const std::string& lastError() const { return lastError_; }

  // Drops what was kept of a file that changed on disk (a path relative to the content
  // folder), and of every template and asset that was read through it, so their next use
  // reads them again; the rest stays. Objects already built keep what they were built from.
  void Forget(std::string_view file);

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
  enum class Cache { Scenes, Assets, Templates };
  // A file being read from disk, on `reading_` while its read runs.
  class Reading {
   public:
    Reading(std::vector<std::pair<Cache, std::string>>& list, std::pair<Cache, std::string> file)
        : list_(list) {
      list_.push_back(std::move(file));
    }
    ~Reading() { list_.pop_back(); }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

   private:
    std::vector<std::pair<Cache, std::string>>& list_;
  };

  // Runs a read that may throw ContentError; on failure logs its line and forgets what the
  // read added to the caches.
  template <typename Read>
  auto Guarded(Read read) -> std::optional<decltype(read())>;
  // Notes a cache entry a read adds (or is about to add), so a failure can take it back.
  void NoteAdded(Cache cache, const std::string& path);
  void Drop(Cache cache, const std::string& path);
  std::shared_ptr<void> ReadAsset(const std::string& path, const TypeInfo& type,
                                  ReadContext& referrer);
  // Notes that the file being read from disk uses `path` (normalised).
  void NoteUse(std::string_view path);

  std::filesystem::path root_;
  StringMap<Template> scenes_;
  StringMap<Asset> assets_;
  StringMap<std::shared_ptr<const Template>> templates_;
  // The files each kept template and asset was read through, to forget it when one of them
  // changes.
  StringMap<StringSet> uses_;
  // The files being read from disk now, innermost last.
  std::vector<std::pair<Cache, std::string>> reading_;
  // Cache entries added since the outermost read began, to undo when it fails.
  std::vector<std::pair<Cache, std::string>> added_;
  int depth_ = 0;
  std::string lastError_;
};

}  // namespace engine
