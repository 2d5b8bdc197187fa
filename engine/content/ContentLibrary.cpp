/*
 * Reads scenes, templates and record assets from JSON under one root and keeps them by path, so
 * later requests can skip the disk. ReadObjects runs inside Guarded, and the contexts it makes are
 * given this library, whose LoadAsset and LoadTemplate bring in files referred to by path. Three
 * members tie this together: reading_ holds the files being read, innermost last; added_ the cache
 * entries a failure must undo; uses_ what a template or asset refers to, which Forget follows
 * backwards.
 */
#include "engine/content/ContentLibrary.h"

#include <algorithm>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/content/FileReadContext.h"
#include "engine/content/JsonFile.h"
#include "engine/content/ObjectFileReader.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::string Normal(std::string_view path) {
  return std::filesystem::path(path).lexically_normal().generic_string();
}

}  // namespace

ContentLibrary::ContentLibrary() : ContentLibrary(Engine::Current().config().contentRoot) {}

ContentLibrary::ContentLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

// Runs `read` as a transaction on the caches. Calls can nest: if an outer read has noted 2 entries
// and an inner one notes 2 more and fails, mark is 2 and just the inner pair is dropped. A nested
// success leaves its entries in added_, since the outer read may still fail; the list is cleared
// when the outermost succeeds. A ContentError ends here: logged, kept in lastError_ and returned
// as nullopt.
template <typename Read>
auto ContentLibrary::Guarded(Read read) -> std::optional<decltype(read())> {
  const std::size_t mark = added_.size();
  ++depth_;
  try {
    auto result = read();
    if (--depth_ == 0) added_.clear();
    return result;
  } catch (const ContentError& error) {
    --depth_;
    for (std::size_t i = mark; i < added_.size(); ++i) Drop(added_[i].first, added_[i].second);
    added_.resize(mark);
    lastError_ = error.what();
    Log::Error(lastError_);
    return std::nullopt;
  }
}

void ContentLibrary::NoteAdded(Cache cache, const std::string& path) {
  added_.emplace_back(cache, path);
}

void ContentLibrary::Drop(Cache cache, const std::string& path) {
  switch (cache) {
    case Cache::Scenes:
      scenes_.erase(path);
      break;
    case Cache::Assets:
      assets_.erase(path);
      break;
    case Cache::Templates:
      templates_.erase(path);
      break;
  }
  uses_.erase(path);
}

// Drops the file and, step by step, what was read against it: if template A uses B and B uses C,
// forgetting C queues B, and B queues A. A handled path loses its uses_ entry, so files that refer
// to each other do not go round forever. Names are compared in normal form because ReadObjects
// keeps scenes under the path as given.
void ContentLibrary::Forget(std::string_view file) {
  std::vector<std::string> pending{Normal(file)};
  while (!pending.empty()) {
    const std::string path = std::move(pending.back());
    pending.pop_back();
    const auto named = [&path](const auto& entry) { return Normal(entry.first) == path; };
    std::erase_if(scenes_, named);
    std::erase_if(assets_, named);
    std::erase_if(templates_, named);
    for (auto entry = uses_.begin(); entry != uses_.end();) {
      if (named(*entry)) {
        entry = uses_.erase(entry);
        continue;
      }
      if (entry->second.contains(path)) pending.push_back(entry->first);
      ++entry;
    }
  }
}

std::optional<ContentLibrary::Objects> ContentLibrary::ReadObjects(std::string_view file) {
  return Guarded([&] {
    const std::string path(file);
    std::optional<Reading> reading;
    auto kept = scenes_.find(path);
    if (kept == scenes_.end()) {
      reading.emplace(reading_, std::pair(Cache::Scenes, path));
      kept = scenes_.try_emplace(path, path, ReadJsonFile(root_, path)).first;
      NoteAdded(Cache::Scenes, path);
    }
    FileReadContext context(path, *this);
    return ReadObjectFile(kept->second, context);
  });
}

std::optional<ContentLibrary::Objects> ContentLibrary::ReadObjects(const Template& source) {
  return Guarded([&] {
    FileReadContext context(source.path(), *this);
    return ReadObjectFile(source, context);
  });
}

// "a/../b.json" becomes "b.json", one key for both spellings, while "a/../../b.json" becomes
// "../b.json" and is refused. An absolute path is refused too, since joining it to root_ would
// discard root_.
std::string ContentLibrary::CheckedPath(std::string_view path, ReadContext& referrer) const {
  const std::filesystem::path normal = std::filesystem::path(path).lexically_normal();
  if (normal.empty() || normal.is_absolute() || *normal.begin() == "..")
    referrer.Fail("a path inside the content folder");
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(root_ / normal, ignored))
    referrer.Fail("the path of a file in the content folder (" + normal.generic_string() +
                  " does not exist)");
  return normal.generic_string();
}

void ContentLibrary::NoteUse(std::string_view path) {
  // A kept scene is only its text, read again at every load; a template or an asset holds
  // what it was checked against.
  if (!reading_.empty() && reading_.back().first != Cache::Scenes && reading_.back().second != path)
    uses_[reading_.back().second].emplace(path);
}

std::shared_ptr<void> ContentLibrary::LoadAsset(std::string_view path, const TypeInfo& type,
                                                ReadContext& referrer) {
  // A path written the way it is kept needs no second look at the disk.
  auto found = assets_.find(path);
  if (found == assets_.end()) {
    const std::string key = CheckedPath(path, referrer);
    found = assets_.find(key);
    if (found == assets_.end()) {
      // Must precede ReadAsset, which puts the asset itself last on reading_; NoteUse would then
      // skip it as a file naming itself.
      NoteUse(key);
      // An asset enters assets_ only when complete, so a chain from A to B and back to A finds no
      // entry and would recurse without end; reading_ still holds A and stops it.
      for (const auto& [cache, file] : reading_)
        if (cache == Cache::Assets && file == key)
          referrer.Fail("an asset that does not refer back to itself");
      return ReadAsset(key, type, referrer);
    }
  }
  NoteUse(found->first);
  if (found->second.type != &type)
    referrer.Fail("the path of a " + type.name + " asset (" + found->first + " holds a " +
                  found->second.type->name + ")");
  return found->second.value;
}

std::shared_ptr<void> ContentLibrary::ReadAsset(const std::string& path, const TypeInfo& type,
                                                ReadContext& referrer) {
  const Reading reading(reading_, {Cache::Assets, path});
  // Noted before it is kept, so that a read that fails halfway also has its uses_ entry dropped;
  // erasing a path that assets_ lacks does nothing.
  NoteAdded(Cache::Assets, path);
  const nlohmann::json document = ReadJsonFile(root_, path);
  FileReadContext context(path, *this);
  constexpr std::string_view kExpected = "{ \"type\": \"<record type>\", \"fields\": { } }";
  if (!document.is_object() || !document.contains("type")) context.Fail(kExpected);
  codec::ExpectOnlyKeys(document, {"type", "fields"}, context, kExpected);
  const TypeInfo* declared = nullptr;
  {
    ReadScope scope(context, "type");
    const nlohmann::json& name = document["type"];
    declared = name.is_string() ? TypeRegistry::Instance().Find(name.get<std::string>()) : nullptr;
    if (!declared || declared->kind != TypeKind::Record)
      context.Fail("the name of a registered record type");
  }
  // The asset names a registered record type, just not the one asked for, so the error is reported
  // where the reference stands.
  if (declared != &type)
    referrer.Fail("the path of a " + type.name + " asset (" + path + " holds a " + declared->name +
                  ")");
  std::shared_ptr<void> value = type.makeRecord();
  if (document.contains("fields")) {
    ReadScope scope(context, "fields");
    type.ReadFields(value.get(), document["fields"], context);
  }
  assets_.emplace(path, Asset{&type, value});
  return value;
}

TemplateRef ContentLibrary::LoadTemplate(std::string_view path, ReadContext& referrer) {
  auto found = templates_.find(path);
  if (found != templates_.end()) {
    NoteUse(found->first);
    return found->second;
  }
  const std::string key = CheckedPath(path, referrer);
  NoteUse(key);
  if (found = templates_.find(key); found != templates_.end()) return found->second;
  const Reading reading(reading_, {Cache::Templates, key});
  // Kept before it is checked, so templates that refer to each other end the recursion.
  auto loaded = std::make_shared<const Template>(key, ReadJsonFile(root_, key));
  templates_.emplace(key, loaded);
  // The template is kept unchecked, and this note is what lets Guarded take it out again if the
  // check below fails.
  NoteAdded(Cache::Templates, key);
  FileReadContext context(key, *this);
  // The objects built here are discarded; the read only tests the template, and ReadObjects builds
  // from it anew.
  if (ReadObjectFile(*loaded, context).empty()) {
    ReadScope scope(context, "objects");
    context.Fail("at least one object");
  }
  return loaded;
}

}  // namespace engine
