#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace korvandel {

// The saved state of a data directory as JSON, keyed by the save-key constant names (and
// "session_count" for the preference counter); keys never written are left out. Reads only:
// a directory with no saved state gives {} and stays empty.
nlohmann::ordered_json SavedStateJson(const std::filesystem::path& dataDir);

// What --print-state shows: the saved state and, for each analytics queue that has had any, the
// count of events its servers refused and that were dropped ("analytics_rejected_events",
// "game_analytics_rejected_events"). Reads only, like SavedStateJson.
nlohmann::ordered_json PrintedStateJson(const std::filesystem::path& dataDir);

// Writes a saved state in the form SavedStateJson gives it into the stores of `dataDir`, as the
// game's own saves would have: a replay starts from it.
void WriteSavedState(const std::filesystem::path& dataDir, const nlohmann::ordered_json& state);

// Deletes the saved state, as on a fresh install. Returns false (with `error` set) when a file
// could not be removed.
bool ResetSavedState(const std::filesystem::path& dataDir, std::string& error);

}  // namespace korvandel
