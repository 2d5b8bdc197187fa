#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/RecordedInput.h"

namespace korvandel {

// A recorded run: what a replay needs to play it again exactly, as one JSON file. A replay
// refuses a recording of another format or of other content. Format 2: the mouse's left button
// presses as a finger, so a format-1 recording of mouse play would replay other touches.
struct Recording {
  static constexpr int kFormat = 2;

  int format = kFormat;
  std::uint32_t seed = 0;
  int fps = 60;
  std::string contentDigest;
  // The saved state the run started from, as --print-state shows it; a replay starts from the
  // same one.
  std::string startState;
  int frames = 0;  // how many frames the recorded run played
  // Recorded with the development option: a key G in the events killed the character, so the
  // replay plays with it too. Absent in a file, it was off.
  bool development = false;
  std::vector<engine::RecordedInput> events;
};

// False with the reason in `error` when the file cannot be written.
bool WriteRecording(const std::filesystem::path& file, const Recording& recording,
                    std::string& error);
// None with the reason in `error` (missing, not a plain file, unreadable, not a recording,
// another format).
std::optional<Recording> ReadRecording(const std::filesystem::path& file, std::string& error);

}  // namespace korvandel
