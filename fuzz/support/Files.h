#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

// A new empty folder for one fuzzer process, in memory (/dev/shm) where the machine has it:
// every input is written to disk, and a disk would be the slowest part of the run.
std::filesystem::path MakeScratchFolder(std::string_view purpose);

// Empties `folder`, keeping the folder itself.
void EmptyFolder(const std::filesystem::path& folder);

void WriteFile(const std::filesystem::path& file, std::string_view bytes);

// A fuzzer's input as bytes to write.
inline std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
