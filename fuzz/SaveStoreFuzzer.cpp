// A saves file as found in the data folder: any bytes, read by --print-state and by a run.
#include "engine/store/StoreService.h"
#include "fuzz/support/Files.h"
#include "fuzz/support/MemoryDatabases.h"
#include "fuzz/support/StoreReads.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dataDir = fuzz::MakeScratchFolder("saves");
  fuzz::QuietStoreLog();
  fuzz::KeepDatabasesInMemory();
  fuzz::EmptyFolder(dataDir);
  fuzz::WriteFile(dataDir / engine::kSaveStoreFile, fuzz::Bytes(data, size));
  fuzz::ReadSavesLikeTheGame(dataDir, size);
  return 0;
}
