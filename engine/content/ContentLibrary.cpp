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

// Marks an asset as being read, so one that refers back to itself is caught, not recursed.
class InProgress {
 public:
  InProgress(std::vector<std::string>& list, std::string path) : list_(list) {
    list_.push_back(std::move(path));
  }
  ~InProgress() { list_.pop_back(); }
  InProgress(const InProgress&) = delete;
  InProgress& operator=(const InProgress&) = delete;

 private:
  std::vector<std::string>& list_;
};

}  // namespace

ContentLibrary::ContentLibrary() : ContentLibrary(Engine::Current().config().contentRoot) {}

ContentLibrary::ContentLibrary(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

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
    for (std::size_t i = mark; i < added_.size(); ++i) {
      const auto& [cache, path] = added_[i];
      if (cache == Cache::Assets)
        assets_.erase(path);
      else
        templates_.erase(path);
    }
    added_.resize(mark);
    Log::Error(error.what());
    return std::nullopt;
  }
}

std::optional<ContentLibrary::Objects> ContentLibrary::ReadObjects(std::string_view file) {
  return Guarded([&] {
    const nlohmann::json document = ReadJsonFile(root_, file);
    FileReadContext context(std::string(file), *this);
    return ReadObjectFile(document, context);
  });
}

std::optional<ContentLibrary::Objects> ContentLibrary::ReadObjects(const Template& source) {
  return Guarded([&] {
    FileReadContext context(source.path(), *this);
    return ReadObjectFile(source.document(), context);
  });
}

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

std::shared_ptr<void> ContentLibrary::LoadAsset(std::string_view path, const TypeInfo& type,
                                                ReadContext& referrer) {
  const std::string key = CheckedPath(path, referrer);
  if (auto found = assets_.find(key); found != assets_.end()) {
    if (found->second.type != &type)
      referrer.Fail("the path of a " + type.name + " asset (" + key + " holds a " +
                    found->second.type->name + ")");
    return found->second.value;
  }
  if (std::find(assetsInProgress_.begin(), assetsInProgress_.end(), key) != assetsInProgress_.end())
    referrer.Fail("an asset that does not refer back to itself");
  return ReadAsset(key, type, referrer);
}

std::shared_ptr<void> ContentLibrary::ReadAsset(const std::string& path, const TypeInfo& type,
                                                ReadContext& referrer) {
  const InProgress marker(assetsInProgress_, path);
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
  if (declared != &type)
    referrer.Fail("the path of a " + type.name + " asset (" + path + " holds a " + declared->name +
                  ")");
  std::shared_ptr<void> value = type.makeRecord();
  if (document.contains("fields")) {
    ReadScope scope(context, "fields");
    type.ReadFields(value.get(), document["fields"], context);
  }
  assets_.emplace(path, Asset{&type, value});
  added_.emplace_back(Cache::Assets, path);
  return value;
}

TemplateRef ContentLibrary::LoadTemplate(std::string_view path, ReadContext& referrer) {
  const std::string key = CheckedPath(path, referrer);
  if (auto found = templates_.find(key); found != templates_.end()) return found->second;
  // Cached before it is checked, so templates that refer to each other end the recursion.
  auto loaded = std::make_shared<const Template>(key, ReadJsonFile(root_, key));
  templates_.emplace(key, loaded);
  added_.emplace_back(Cache::Templates, key);
  FileReadContext context(key, *this);
  if (ReadObjectFile(loaded->document(), context).empty()) {
    ReadScope scope(context, "objects");
    context.Fail("at least one object");
  }
  return loaded;
}

}  // namespace engine
