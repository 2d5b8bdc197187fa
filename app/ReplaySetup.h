#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/Options.h"
#include "app/Recording.h"

namespace korvandel {

// A data folder of a replay's own, for a replay without --data-dir: made under the system's
// temporary folder in the saved state the recording started from, and removed with everything
// in it when the replay is done, so the player's own saves are never touched.
class ReplayFolder {
 public:
  // None, with the reason in `error`, when the folder cannot be made.
  static std::unique_ptr<ReplayFolder> Make(const std::string& startState, std::string& error);
  ~ReplayFolder();
  ReplayFolder(const ReplayFolder&) = delete;
  ReplayFolder& operator=(const ReplayFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  explicit ReplayFolder(std::filesystem::path path) : path_(std::move(path)) {}

  std::filesystem::path path_;
};

struct PreparedReplay {
  Recording recording;
  std::unique_ptr<ReplayFolder> folder;  // none when the replay plays into --data-dir
};

// The recording of --replay, checked against this build's content and the saved state it is
// replayed into (--data-dir, else a ReplayFolder), with the options set to play it: headless,
// into that folder, with its seed, frame rate and development option. None with the reason, in
// words, when it cannot be played.
std::optional<PreparedReplay> PrepareReplay(Options& options, std::string& error);

// What tells two saved states apart (as SavedStateJson gives them), in words: each value that
// differs, "LEVEL_SAVEKEY is 2 in the recording and 0 here", joined by "; ". Empty when equal.
std::string SavedStateDifference(const std::string& recorded, const std::string& here);

}  // namespace korvandel
