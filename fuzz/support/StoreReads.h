#pragma once

#include <cstddef>
#include <filesystem>

namespace fuzz {

// The stores log a line for every damaged file; a fuzzer makes millions of them. With
// KORVANDEL_FUZZ_LOG set (to reproduce one input) the lines are printed.
void QuietStoreLog();

// Reads a data folder as --print-state does, stopping the fuzzer (abort) unless what it prints
// is valid JSON.
void PrintStateAsJson(const std::filesystem::path& dataDir);

// Reads a data folder the two ways the game does, stopping the fuzzer (abort) where a promise
// of the stores breaks:
// - `--print-state`: read-only, and what it prints is valid JSON;
// - a run: every save key loaded with its type; one key (of the type `pick` chooses) saved
//   and loaded back as saved, whatever its row held before.
void ReadSavesLikeTheGame(const std::filesystem::path& dataDir, std::size_t pick);
// The same for the preference store's session counter.
void ReadPreferencesLikeTheGame(const std::filesystem::path& dataDir);

}  // namespace fuzz
