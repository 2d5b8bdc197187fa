// The rows of a well-formed saves file: the file is sound, what it holds is anything a row
// can hold (another type's name, text, blobs, numbers of any width, keys of the game or not),
// written straight with SQLite, then read by --print-state and by a run.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "engine/store/StoreService.h"
#include "fuzz/support/Files.h"
#include "fuzz/support/MemoryDatabases.h"
#include "fuzz/support/StoreReads.h"
#include "game/flow/Saves.h"

namespace {

using game::Saves;

constexpr std::array<std::string_view, 7> kKeys = {
    Saves::MONEY_SAVEKEY,          Saves::GEMS_SAVEKEY,          Saves::LEVEL_SAVEKEY,
    Saves::STAGE_SAVEKEY,          Saves::SESSION_COUNT_SAVEKEY, Saves::VIBRATION_CONTROLL_SAVEKEY,
    Saves::SOUND_CONTROLL_SAVEKEY,
};
constexpr std::array<std::string_view, 3> kTypes = {"int", "bool", "float"};
constexpr std::array<double, 7> kEdgeReals = {
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    std::numeric_limits<double>::max(),
    std::numeric_limits<float>::max() * 2.0,
    -0.0,
    1e308,
};

std::string Pick(FuzzedDataProvider& input, auto choices) {
  if (input.ConsumeBool()) return std::string(input.PickValueInArray(choices));
  return input.ConsumeRandomLengthString(40);
}

void BindValue(sqlite3_stmt* insert, FuzzedDataProvider& input) {
  switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
      sqlite3_bind_int64(insert, 3, input.ConsumeIntegral<sqlite3_int64>());
      break;
    case 1:
      sqlite3_bind_double(insert, 3, input.ConsumeFloatingPoint<double>());
      break;
    case 2:
      sqlite3_bind_double(insert, 3, input.PickValueInArray(kEdgeReals));
      break;
    case 3: {
      const std::string text = input.ConsumeRandomLengthString(40);
      sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      break;
    }
    default: {
      const std::string blob = input.ConsumeRandomLengthString(40);
      sqlite3_bind_blob(insert, 3, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
      break;
    }
  }
}

// The bytes of a saves file as the store makes it when it starts a fresh one, made once.
const std::string& EmptyStore(const std::filesystem::path& dataDir) {
  static const std::string bytes = [&] {
    const std::filesystem::path file = dataDir / "empty" / engine::kSaveStoreFile;
    const engine::SaveStore made(file);
    sqlite3* database = nullptr;
    if (sqlite3_open(file.c_str(), &database) != SQLITE_OK) std::abort();
    sqlite3_int64 size = 0;
    unsigned char* image = sqlite3_serialize(database, "main", &size, 0);
    if (image == nullptr) std::abort();
    std::string copy(reinterpret_cast<const char*>(image), static_cast<std::size_t>(size));
    sqlite3_free(image);
    sqlite3_close(database);
    return copy;
  }();
  return bytes;
}

// A saves file as the store makes it, holding the rows the input describes: written into a
// copy of a fresh store's bytes, which then become the file.
void WriteRows(const std::filesystem::path& file, const std::string& emptyStore,
               FuzzedDataProvider& input) {
  sqlite3* database = nullptr;
  if (sqlite3_open(":memory:", &database) != SQLITE_OK) std::abort();
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(emptyStore.size()));
  std::memcpy(copy, emptyStore.data(), emptyStore.size());
  if (sqlite3_deserialize(database, "main", copy, static_cast<sqlite3_int64>(emptyStore.size()),
                          static_cast<sqlite3_int64>(emptyStore.size()),
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
      SQLITE_OK)
    std::abort();
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(database, "INSERT OR REPLACE INTO saves(key, type, value) VALUES(?1, ?2, ?3)",
                     -1, &insert, nullptr);
  sqlite3_exec(database, "BEGIN", nullptr, nullptr, nullptr);
  for (int row = 0; row < 12 && input.remaining_bytes() > 0; ++row) {
    const std::string key = Pick(input, kKeys);
    const std::string type = Pick(input, kTypes);
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
    BindValue(insert, input);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_exec(database, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_finalize(insert);
  sqlite3_int64 size = 0;
  unsigned char* image = sqlite3_serialize(database, "main", &size, 0);
  if (image == nullptr) std::abort();
  fuzz::WriteFile(file, fuzz::Bytes(image, static_cast<std::size_t>(size)));
  sqlite3_free(image);
  sqlite3_close(database);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dataDir = fuzz::MakeScratchFolder("save-values");
  fuzz::QuietStoreLog();
  fuzz::KeepDatabasesInMemory();
  const std::string& emptyStore = EmptyStore(dataDir);
  fuzz::EmptyFolder(dataDir);
  FuzzedDataProvider input(data, size);
  WriteRows(dataDir / engine::kSaveStoreFile, emptyStore, input);
  fuzz::ReadSavesLikeTheGame(dataDir, size);
  return 0;
}
