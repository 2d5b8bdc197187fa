/*
 * Carries saved progress between the two stores of a data directory and one flat JSON object.
 * SavedStateJson and WriteSavedState mirror each other through the same key table, so a value
 * written from JSON reads back under the same name, which replays rely on when they compare
 * states. PrintedStateJson adds the analytics counts on top, and ResetSavedState works on the
 * store files themselves. The stores are opened anew in each call and live no longer than it.
 */
#include "app/SavedState.h"

#include <array>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"

namespace korvandel {
namespace {

using game::Saves;

// The name used in the JSON, then the key used in the save store. A key not listed here is neither
// read nor written, so saved states that differ in it compare as equal.
constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kSaveKeys{{
    {"MONEY_SAVEKEY", Saves::MONEY_SAVEKEY},
    {"GEMS_SAVEKEY", Saves::GEMS_SAVEKEY},
    {"LEVEL_SAVEKEY", Saves::LEVEL_SAVEKEY},
    {"STAGE_SAVEKEY", Saves::STAGE_SAVEKEY},
    {"SESSION_COUNT_SAVEKEY", Saves::SESSION_COUNT_SAVEKEY},
    {"VIBRATION_CONTROLL_SAVEKEY", Saves::VIBRATION_CONTROLL_SAVEKEY},
    {"SOUND_CONTROLL_SAVEKEY", Saves::SOUND_CONTROLL_SAVEKEY},
}};

constexpr std::string_view kSessionCountPreference = "session_count";

// A store file and the companions SQLite keeps beside it in WAL mode.
std::array<std::filesystem::path, 3> StoreFiles(const std::filesystem::path& file) {
  // The suffix goes after the whole name: x.db has x.db-wal and x.db-shm. The -wal file can hold
  // committed changes that are not in the main file yet, so the three belong together.
  return {file, file.string() + "-wal", file.string() + "-shm"};
}

}  // namespace

nlohmann::ordered_json SavedStateJson(const std::filesystem::path& dataDir) {
  nlohmann::ordered_json state = nlohmann::ordered_json::object();
  const std::filesystem::path saveFile = dataDir / engine::kSaveStoreFile;
  // Tested first because a read-only open does not create a missing file.
  if (engine::StoreFileMayExist(saveFile)) {
    engine::SaveStore store(saveFile, engine::SqliteDatabase::Access::ReadOnly);
    for (const auto& [name, key] : kSaveKeys) {
      if (auto value = store.Find(key)) {
        // Keeps the stored type, which WriteSavedState goes by: a float of 2 is dumped as 2.0 and
        // so is still a float when parsed again.
        std::visit([&, name = name](auto v) { state[std::string(name)] = v; }, *value);
      }
    }
  }
  const std::filesystem::path preferenceFile = dataDir / engine::kPreferenceStoreFile;
  if (engine::StoreFileMayExist(preferenceFile)) {
    engine::PreferenceStore preferences(preferenceFile, engine::SqliteDatabase::Access::ReadOnly);
    if (auto count = preferences.Find(kSessionCountPreference))
      state[std::string(kSessionCountPreference)] = *count;
  }
  return state;
}

void WriteSavedState(const std::filesystem::path& dataDir, const nlohmann::ordered_json& state) {
  engine::SaveStore store(dataDir / engine::kSaveStoreFile);
  for (const auto& [name, key] : kSaveKeys) {
    const auto value = state.find(std::string(name));
    if (value == state.end()) continue;
    // Integers are tested before numbers in general because is_number is true for them as well: 2
    // is saved as an int, 2.5 as a float. Other kinds, such as strings, are skipped.
    if (value->is_boolean())
      store.SaveBool(key, value->get<bool>());
    else if (value->is_number_integer())
      store.SaveInt(key, value->get<int>());
    else if (value->is_number())
      store.SaveFloat(key, value->get<float>());
  }
  const auto count = state.find(std::string(kSessionCountPreference));
  if (count != state.end() && count->is_number_integer()) {
    engine::PreferenceStore preferences(dataDir / engine::kPreferenceStoreFile);
    preferences.SetInt(kSessionCountPreference, count->get<int>());
  }
}

nlohmann::ordered_json PrintedStateJson(const std::filesystem::path& dataDir) {
  nlohmann::ordered_json state = SavedStateJson(dataDir);
  for (const char* queue : {engine::kProductAnalyticsQueueFile, engine::kGameAnalyticsQueueFile}) {
    // Added here and not in SavedStateJson, so these counts play no part when a replay compares
    // saved states.
    if (auto rejected = engine::EventQueue::RejectedIn(dataDir / queue)) {
      state[std::filesystem::path(queue).stem().string() + "_rejected_events"] = *rejected;
    }
  }
  return state;
}

bool ResetSavedState(const std::filesystem::path& dataDir, std::string& error) {
  for (const char* name : {engine::kSaveStoreFile, engine::kPreferenceStoreFile}) {
    for (const std::filesystem::path& file : StoreFiles(dataDir / name)) {
      std::error_code failure;
      // A file that is not there is no failure, so a directory without saves resets successfully.
      // A real failure stops at once, with the files before it already gone.
      std::filesystem::remove(file, failure);
      if (failure) {
        error = "could not remove " + file.string() + ": " + failure.message();
        return false;
      }
    }
  }
  return true;
}

}  // namespace korvandel
