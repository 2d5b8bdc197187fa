#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace engine::testing {

// How many transactions a store file's write-ahead log holds since it was last restarted: the
// frames that end a commit (a non-zero database size in their header) of the log's current
// generation (salts equal to the log header's). Each one is a point where a game killed right
// after would find the file.
inline int CommitsInWriteAheadLog(const std::filesystem::path& database) {
  std::ifstream in(database.string() + "-wal", std::ios::binary);
  const std::string log(std::istreambuf_iterator<char>(in), {});
  const auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(log[at + i]);
    return value;
  };
  constexpr std::size_t kLogHeader = 32, kFrameHeader = 24;
  if (log.size() < kLogHeader) return 0;
  const std::size_t frameSize = kFrameHeader + word(8);
  int commits = 0;
  for (std::size_t frame = kLogHeader; frame + frameSize <= log.size(); frame += frameSize) {
    const bool current = word(frame + 8) == word(16) && word(frame + 12) == word(20);
    if (current && word(frame + 4) != 0) ++commits;
  }
  return commits;
}

}  // namespace engine::testing
