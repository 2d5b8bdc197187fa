/*
 * Gives the content folder as a cleaned path relative to the game's binary, and the binary's own
 * path from Linux's /proc; each is empty when its lookup fails.
 */
#include "app/ContentFolder.h"

#include <system_error>

namespace korvandel {

std::filesystem::path ContentBesideGame(const std::filesystem::path& binary) {
  const std::filesystem::path content =
      (binary.parent_path() / KORVANDEL_CONTENT_FROM_BINARY).lexically_normal();
  std::error_code failure;
  return std::filesystem::is_directory(content, failure) ? content : std::filesystem::path();
}

std::filesystem::path RunningBinary() {
  std::error_code failure;
  return std::filesystem::read_symlink("/proc/self/exe", failure);
}

}  // namespace korvandel
