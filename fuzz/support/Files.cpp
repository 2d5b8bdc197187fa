/*
 * Creates, empties and fills the scratch folders that hold a fuzzer's inputs as files.
 */
#include "fuzz/support/Files.h"

#include <stdlib.h>

#include <fstream>
#include <string>
#include <system_error>

namespace fuzz {
namespace fs = std::filesystem;

fs::path MakeScratchFolder(std::string_view purpose) {
  std::error_code ignored;
  const fs::path base =
      fs::is_directory("/dev/shm", ignored) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / ("korvandel-fuzz-" + std::string(purpose) + "-XXXXXX")).string();
  // mkdtemp replaces the X's inside pattern itself, so the string returned below names the folder
  // it made.
  if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), pattern);
  return pattern;
}

void EmptyFolder(const fs::path& folder) {
  std::error_code ignored;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, ignored))
    fs::remove_all(entry.path(), ignored);
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  // trunc drops the previous input: 3 bytes written over 10 leave a file of 3.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace fuzz
