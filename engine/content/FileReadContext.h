#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/content/StringMap.h"
#include "engine/core/ReadContext.h"

namespace engine {

class ContentLibrary;

// Reading one content file: where in it the reader is, the objects it declares by id, and the
// library that shares assets and templates. Fail() throws ContentError naming this file.
class FileReadContext final : public ReadContext {
 public:
  FileReadContext(std::string file, ContentLibrary& library);
  // Reading a template nested in the file `outer` reads: its objects join `outer` as
  // "<id>/<inner id>", and a template that contains itself is caught, not recursed.
  FileReadContext(std::string file, FileReadContext& outer);

  [[noreturn]] void Fail(std::string_view expected) override;
  void Enter(std::string_view key) override;
  void Enter(std::size_t index) override;
  void Leave() override;
  GameObject& FindObject(std::string_view id) override;
  std::shared_ptr<void> LoadAsset(std::string_view path, const TypeInfo& type) override;
  TemplateRef LoadTemplate(std::string_view path) override;

  // Declares an object of this file; false when another one has the id already.
  bool AddObject(std::string id, GameObject& object);
  const StringMap<GameObject*>& objects() const { return objects_; }
  ContentLibrary& library() { return library_; }
  const std::string& file() const { return file_; }
  // True when `file` is this file or one that nests it.
  bool IsReading(std::string_view file) const;

 private:
  std::string file_;
  ContentLibrary& library_;
  const FileReadContext* outer_ = nullptr;
  // The current location as a JSON pointer, and where each step into it began.
  std::string location_;
  std::vector<std::size_t> steps_;
  StringMap<GameObject*> objects_;
};

}  // namespace engine
