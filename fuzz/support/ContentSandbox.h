#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "fuzz/support/Files.h"

namespace fuzz {

// A content folder for one fuzzer: the game's own content, linked entry by entry, beside the
// files the fuzzer writes itself, and the one engine that reads it for the whole run. Field
// readers that cache what they load (meshes, sounds) keep their caches across inputs; each
// input gets a fresh content library, so no input sees what another one read.
class ContentSandbox {
 public:
  // `ownFiles` are left out of the links: the fuzzer writes them.
  explicit ContentSandbox(std::initializer_list<std::string_view> ownFiles);
  ~ContentSandbox();
  ContentSandbox(const ContentSandbox&) = delete;
  ContentSandbox& operator=(const ContentSandbox&) = delete;

  const std::filesystem::path& root() const { return root_; }
  void Write(std::string_view file, std::string_view bytes) const;

  // The error lines logged since the last call.
  std::vector<std::string> TakeErrors();
  // Reads `file`'s objects through `library` as a scene load does and checks the lines that
  // left: none when it read, exactly one content error when it did not.
  void ReadObjectsAndCheck(engine::ContentLibrary& library, std::string_view file);

 private:
  std::filesystem::path root_;
  std::unique_ptr<engine::Engine> engine_;
  std::shared_ptr<std::vector<std::string>> errors_;
};

// What every failed read must leave: exactly one line in the loader's shape, naming a file.
// Anything else stops the fuzzer with the input.
void ExpectOneContentErrorLine(const std::vector<std::string>& errors);
// A read that succeeded logs nothing.
void ExpectNoErrorLine(const std::vector<std::string>& errors);

}  // namespace fuzz
