#include "engine/content/FileReadContext.h"

#include <utility>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"

namespace engine {
namespace {

// A key as a JSON pointer token: "~" and "/" are escaped.
std::string PointerToken(std::string_view key) {
  std::string token;
  for (char c : key) {
    if (c == '~')
      token += "~0";
    else if (c == '/')
      token += "~1";
    else
      token += c;
  }
  return token;
}

}  // namespace

FileReadContext::FileReadContext(std::string file, ContentLibrary& library)
    : file_(std::move(file)), library_(library) {}

FileReadContext::FileReadContext(std::string file, FileReadContext& outer)
    : file_(std::move(file)), library_(outer.library_), outer_(&outer) {}

bool FileReadContext::IsReading(std::string_view file) const {
  for (const FileReadContext* context = this; context; context = context->outer_)
    if (context->file_ == file) return true;
  return false;
}

void FileReadContext::Fail(std::string_view expected) {
  throw ContentError(file_, location(), expected);
}

void FileReadContext::Enter(std::string_view key) {
  path_.push_back(PointerToken(key));
}

void FileReadContext::Enter(std::size_t index) {
  path_.push_back(std::to_string(index));
}

void FileReadContext::Leave() {
  path_.pop_back();
}

GameObject& FileReadContext::FindObject(std::string_view id) {
  auto found = objects_.find(std::string(id));
  if (found == objects_.end()) Fail("the id of an object in this file");
  return *found->second;
}

std::shared_ptr<void> FileReadContext::LoadAsset(std::string_view path, const TypeInfo& type) {
  return library_.LoadAsset(path, type, *this);
}

TemplateRef FileReadContext::LoadTemplate(std::string_view path) {
  return library_.LoadTemplate(path, *this);
}

bool FileReadContext::AddObject(std::string id, GameObject& object) {
  return objects_.emplace(std::move(id), &object).second;
}

std::string FileReadContext::location() const {
  std::string pointer;
  for (const std::string& token : path_) pointer += "/" + token;
  return pointer;
}

}  // namespace engine
