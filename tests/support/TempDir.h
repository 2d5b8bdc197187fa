#pragma once

#include <filesystem>

namespace engine::testing {

// A fresh directory under the system temp folder, removed with everything in it at the end of
// the scope. Every test that touches saved state gets its own.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace engine::testing
