#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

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
  const std::unordered_map<std::string, GameObject*>& objects() const { return objects_; }
  ContentLibrary& library() { return library_; }
  const std::string& file() const { return file_; }
  // True when `file` is this file or one that nests it.
  bool IsReading(std::string_view file) const;

 private:
  // The current location as a JSON pointer.
  std::string location() const;

  std::string file_;
  ContentLibrary& library_;
  const FileReadContext* outer_ = nullptr;
  std::vector<std::string> path_;  // escaped pointer tokens
  std::unordered_map<std::string, GameObject*> objects_;
};

}  // namespace engine
