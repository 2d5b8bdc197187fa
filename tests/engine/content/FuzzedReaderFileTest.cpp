#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::string Fixture(const std::string& name) {
  std::ifstream in(fs::path(KORVANDEL_TEST_DATA_DIR) / "fuzz" / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

// Reads a scene of one object with `component` through the content library of an engine on
// `content`, as a scene load does.
void ReadSceneWith(const fs::path& content, const std::string& component) {
  testing::TestEngine game{{.contentRoot = content}};
  Write(content / "scenes/s.json",
        R"({ "objects": [ { "id": "a", "components": [ )" + component + " ] } ] }");
  EXPECT_FALSE(Engine::Current().Service<ContentLibrary>().ReadObjects("scenes/s.json"));
}

// Files that scripts/fuzz found to crash a reader or break its promises, each placed where the
// game reads it.
struct FuzzedFile {
  const char* fixture;  // in tests/data/fuzz
  const char* path;     // where it goes in the content folder
  std::function<void(const fs::path&)> read;
  std::string line;
};

void PrintTo(const FuzzedFile& fuzzed, std::ostream* out) {
  *out << fuzzed.fixture;
}

class FuzzedReaderFileTest : public ::testing::TestWithParam<FuzzedFile> {};

TEST_P(FuzzedReaderFileTest, IsOneContentErrorLine) {
  const FuzzedFile& fuzzed = GetParam();
  const std::string bytes = Fixture(fuzzed.fixture);
  ASSERT_FALSE(bytes.empty());
  testing::TempDir content;
  Write(content.path() / fuzzed.path, bytes);
  testing::LogCapture log;
  fuzzed.read(content.path());
  EXPECT_EQ(log.lines(), std::vector<std::string>{fuzzed.line});
}

const auto kSpeaker = [](const fs::path& content) {
  ReadSceneWith(content,
                R"({ "type": "AudioSource", "fields": { "clip": { "clip": "audio/x.wav" } } })");
};

INSTANTIATE_TEST_SUITE_P(
    Files, FuzzedReaderFileTest,
    ::testing::Values(
        // One mu-law frame at 73536 Hz resampled to no frame at all, and the empty result was
        // copied from a null pointer.
        FuzzedFile{"wav-one-frame-resamples-to-none.wav", "audio/x.wav", kSpeaker,
                   "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/clip/clip: "
                   "expected a WAV file that can be played (audio/x.wav: expected a sound long "
                   "enough for one frame at 44100 Hz)"},
        // No RIFF header, which SDL does without, and a data chunk that claims 2.9 GB: SDL
        // allocated what it claimed.
        FuzzedFile{"wav-without-riff-header-claims-3-gb.wav", "audio/x.wav", kSpeaker,
                   "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/clip/clip: "
                   "expected a WAV file that can be played (audio/x.wav: expected chunks inside "
                   "the file (\"data\" says 3036676496 bytes, 401 follow))"}),
    [](const auto& info) {
      std::string name = info.param.fixture;
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      return name;
    });

}  // namespace
}  // namespace engine
