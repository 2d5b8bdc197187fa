// A recording file, read as --replay reads it before it plays the run again.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Recording.h"
#include "fuzz/support/Files.h"

namespace {

[[noreturn]] void Stop(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = fuzz::MakeScratchFolder("recording") / "run.json";
  fuzz::WriteFile(file, fuzz::Bytes(data, size));
  std::string error;
  const std::optional<korvandel::Recording> recording = korvandel::ReadRecording(file, error);
  if (!recording) {
    // The player program prints the reason as its one line.
    if (error.empty() || error.find('\n') != std::string::npos) Stop("the reason: " + error);
    return 0;
  }
  if (recording->format != korvandel::Recording::kFormat || recording->fps < 1 ||
      recording->frames < 0)
    Stop("a recording of format " + std::to_string(recording->format) + " at " +
         std::to_string(recording->fps) + " fps over " + std::to_string(recording->frames) +
         " frames");
  for (const engine::RecordedInput& input : recording->events)
    if (input.frame < 0) Stop("an event before the first frame");
  return 0;
}
