/*
 * Opens the save and preference stores on a data folder and aborts when the printed state is not
 * JSON or a saved value does not come back. Both Read functions print the state first, while the
 * folder is still as the input left it, and only then open a store, load from it and pass one
 * changed value through RoundTrip.
 */
#include "fuzz/support/StoreReads.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/SavedState.h"
#include "engine/core/Log.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"

namespace fuzz {
namespace {

using game::Saves;

[[noreturn]] void Stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// T is deduced from defaultValue and next alike, so both must have the same type: a float key
// needs 0.0f, not 0.
template <typename T, typename Load, typename Save>
void RoundTrip(std::string_view key, T defaultValue, T next, Load load, Save save) {
  load(key, defaultValue);
  save(key, next);
  // The comparison is exact, so a float must come back as the same value, not a near one.
  if (load(key, defaultValue) != next) Stop("key " + std::string(key) + " lost the value saved");
}

}  // namespace

void PrintStateAsJson(const std::filesystem::path& dataDir) {
  // dump() throws on anything that JSON cannot carry (text that is not UTF-8, say).
  const std::string printed = korvandel::PrintedStateJson(dataDir).dump();
  if (!nlohmann::json::accept(printed)) Stop("--print-state printed no JSON: " + printed);
}

void QuietStoreLog() {
  // Reproducing one input, the lines help: KORVANDEL_FUZZ_LOG=1 keeps them.
  if (std::getenv("KORVANDEL_FUZZ_LOG")) return;
  // The static's initializer installs the sink on the first call that gets here; later calls leave
  // the current sink alone.
  static const bool quiet = (engine::Log::SetSink([](engine::LogLevel, std::string_view) {}), true);
  (void)quiet;
}

void ReadSavesLikeTheGame(const std::filesystem::path& dataDir, std::size_t pick) {
  PrintStateAsJson(dataDir);
  engine::SaveStore store(dataDir / engine::kSaveStoreFile);
  for (std::string_view key :
       {Saves::LEVEL_SAVEKEY, Saves::STAGE_SAVEKEY, Saves::SESSION_COUNT_SAVEKEY})
    store.LoadInt(key, 0);
  for (std::string_view key : {Saves::MONEY_SAVEKEY, Saves::GEMS_SAVEKEY}) store.LoadFloat(key, 0);
  for (std::string_view key : {Saves::VIBRATION_CONTROLL_SAVEKEY, Saves::SOUND_CONTROLL_SAVEKEY})
    store.LoadBool(key, true);
  // One key, of each type in turn, saved and loaded back: a row that was bad heals.
  const auto loadInt = [&](std::string_view key, int value) { return store.LoadInt(key, value); };
  const auto saveInt = [&](std::string_view key, int value) { store.SaveInt(key, value); };
  const auto loadFloat = [&](std::string_view key, float value) {
    return store.LoadFloat(key, value);
  };
  const auto saveFloat = [&](std::string_view key, float value) { store.SaveFloat(key, value); };
  const auto loadBool = [&](std::string_view key, bool value) {
    return store.LoadBool(key, value);
  };
  const auto saveBool = [&](std::string_view key, bool value) { store.SaveBool(key, value); };
  // A pick of 7 leaves 1 and tests the float key; default takes the remainder 2.
  switch (pick % 3) {
    case 0:
      // Halving before adding keeps the largest int from overflowing: 2147483647 becomes
      // 1073741824, and a level of 9 becomes 5.
      RoundTrip(Saves::LEVEL_SAVEKEY, 0, store.LoadInt(Saves::LEVEL_SAVEKEY, 0) / 2 + 1, loadInt,
                saveInt);
      break;
    case 1:
      RoundTrip(Saves::MONEY_SAVEKEY, 0.0f, store.LoadFloat(Saves::MONEY_SAVEKEY, 0) / 2 + 58,
                loadFloat, saveFloat);
      break;
    default:
      // The value is flipped, so a key that loads as the default true is saved as false, and a
      // lost save shows up as true.
      RoundTrip(Saves::SOUND_CONTROLL_SAVEKEY, true,
                !store.LoadBool(Saves::SOUND_CONTROLL_SAVEKEY, true), loadBool, saveBool);
      break;
  }
}

void ReadPreferencesLikeTheGame(const std::filesystem::path& dataDir) {
  PrintStateAsJson(dataDir);
  engine::PreferenceStore store(dataDir / engine::kPreferenceStoreFile);
  constexpr std::string_view kKey = "session_count";
  const auto load = [&](std::string_view key, int value) { return store.GetInt(key, value); };
  const auto save = [&](std::string_view key, int value) { store.SetInt(key, value); };
  // A counter that loads as 0 is saved as 1, which the default of 0 cannot be mistaken for.
  RoundTrip(kKey, 0, store.GetInt(kKey, 0) / 2 + 1, load, save);
}

}  // namespace fuzz
