/*
 * Gets a replay ready to run: reads the recording, compares its content digest with the content in
 * use, settles the data folder, compares saved states and then sets the playback options. Without
 * a given data folder the start state makes a round trip: ReplayFolder::Make writes it to the
 * stores, SavedStateJson reads it back and SavedStateDifference compares the two. The data folder
 * is set before that last check because the check reads from it.
 */
#include "app/ReplaySetup.h"

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>
#include <vector>

#include "app/Digest.h"
#include "app/SavedState.h"
#include "game/throwing/DevelopmentShortcuts.h"

namespace korvandel {
namespace {

std::string Described(const nlohmann::ordered_json& state, const std::string& key) {
  const auto value = state.find(key);
  return value == state.end() ? "not set" : value->dump();
}

}  // namespace

std::unique_ptr<ReplayFolder> ReplayFolder::Make(const std::string& startState,
                                                 std::string& error) {
  std::error_code failure;
  std::string pattern =
      (std::filesystem::temp_directory_path(failure) / "korvandel-replay-XXXXXX").string();
  // mkdtemp replaces the X characters in `pattern` itself, so afterwards `pattern` is the path of
  // the new folder.
  if (failure || !mkdtemp(pattern.data())) {
    error = "cannot make a temporary folder to replay into (" + pattern + ")";
    return nullptr;
  }
  // Owned before anything is written, so the folder is removed even if writing the state throws.
  std::unique_ptr<ReplayFolder> folder(new ReplayFolder(pattern));
  const nlohmann::ordered_json state =
      nlohmann::ordered_json::parse(startState, nullptr, /*allow_exceptions=*/false);
  // Text that is not a JSON object leaves the folder empty; SavedStateDifference then reports the
  // state as damaged and PrepareReplay refuses the recording.
  if (state.is_object()) WriteSavedState(folder->path(), state);
  return folder;
}

ReplayFolder::~ReplayFolder() {
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Takes the recorded keys first, then those found only here, and compares the dumped text of each
// value, so 1 and 1.0 differ. With {"LEVEL_SAVEKEY":2} recorded and {} here it gives
// "LEVEL_SAVEKEY is 2 in the recording and not set here".
std::string SavedStateDifference(const std::string& recorded, const std::string& here) {
  using Json = nlohmann::ordered_json;
  const Json before = Json::parse(recorded, nullptr, /*allow_exceptions=*/false);
  const Json now = Json::parse(here, nullptr, /*allow_exceptions=*/false);
  if (!before.is_object()) return "the recording's saved state is damaged";
  std::vector<std::string> keys;
  std::set<std::string> listed;
  for (const Json* state : {&before, &now})
    for (const auto& [key, value] : state->items())
      if (listed.insert(key).second) keys.push_back(key);
  std::string difference;
  for (const std::string& key : keys) {
    const std::string then = Described(before, key), there = Described(now, key);
    if (then == there) continue;
    if (!difference.empty()) difference += "; ";
    difference += key + " is " + then + " in the recording and " + there + " here";
  }
  return difference;
}

std::optional<PreparedReplay> PrepareReplay(Options& options, std::string& error) {
  std::optional<Recording> replay = ReadRecording(options.replay, error);
  if (!replay) return std::nullopt;
  const std::string content = ContentDigest(options.contentDir);
  if (replay->contentDigest != content) {
    error = options.replay.string() + " was recorded with other content (" + replay->contentDigest +
            "; this build's content is " + content + ")";
    return std::nullopt;
  }
  PreparedReplay prepared;
  if (!options.dataDirGiven) {
    prepared.folder = ReplayFolder::Make(replay->startState, error);
    if (!prepared.folder) return std::nullopt;
    // This path lasts only as long as `prepared.folder`, so the caller must keep the returned
    // PreparedReplay until the run is over.
    options.dataDir = prepared.folder->path();
  }
  // Done for a fresh folder too: a recorded key that WriteSavedState does not know is missing
  // there, shows as not set and stops the replay.
  const std::string difference =
      SavedStateDifference(replay->startState, SavedStateJson(options.dataDir).dump());
  if (!difference.empty()) {
    error = options.replay.string() + " started from another saved state than the one in " +
            options.dataDir.string() + ": " + difference +
            " (replay it into a data directory in the recorded state, or without --data-dir)";
    return std::nullopt;
  }
  options.headless = true;
  options.seed = replay->seed;
  options.fps = replay->fps;
  // Erased when the recording had it off, so that a setting given for this run does not carry into
  // the replay.
  if (replay->development)
    engine::Put(options.serviceSettings, game::kDevelopmentSetting, true);
  else
    options.serviceSettings.erase(std::string(game::kDevelopmentSetting.name));
  prepared.recording = std::move(*replay);
  return prepared;
}

}  // namespace korvandel
