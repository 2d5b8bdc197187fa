/*
 * Tracks where a reader stands inside one content file, so that a failed check becomes a
 * ContentError carrying the file and that position. Enter and Leave work as a stack over one
 * string, so they must pair up, innermost first. Contexts of nested templates chain through
 * `outer_`, and loads go to the shared library with this context as the referrer.
 */
#include "engine/content/FileReadContext.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/content/ContentError.h"
#include "engine/content/ContentLibrary.h"

namespace engine {
namespace {

// A key as a JSON pointer token: "~" and "/" are escaped.
void AppendPointerToken(std::string& pointer, std::string_view key) {
  const auto plain = [](char c) { return c != '~' && c != '/'; };
  // A key with neither character goes in whole; otherwise "a/b" becomes "a~1b", so its slash
  // cannot pass for a step.
  if (std::all_of(key.begin(), key.end(), plain)) {
    pointer += key;
    return;
  }
  for (char c : key) {
    if (c == '~')
      pointer += "~0";
    else if (c == '/')
      pointer += "~1";
    else
      pointer += c;
  }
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
  throw ContentError(file_, location_, expected);
}

void FileReadContext::Enter(std::string_view key) {
  steps_.push_back(location_.size());
  location_ += '/';
  AppendPointerToken(location_, key);
}

void FileReadContext::Enter(std::size_t index) {
  // The old length is all Leave needs: from "/objects", entering 2 saves 8 and gives "/objects/2",
  // which Leave cuts back to 8.
  steps_.push_back(location_.size());
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
  location_ += '/';
  location_.append(digits, end);
}

void FileReadContext::Leave() {
  location_.resize(steps_.back());
  steps_.pop_back();
}

GameObject& FileReadContext::FindObject(std::string_view id) {
  auto found = objects_.find(id);
  // Only ids already declared in this context are found; `outer_` is not searched.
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

}  // namespace engine
