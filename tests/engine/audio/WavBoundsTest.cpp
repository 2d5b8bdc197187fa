#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// A PCM WAV file as its header describes it, whatever the numbers; the data chunk holds
// `dataBytes` bytes of a quiet ramp.
std::string Wav(std::uint32_t rate, std::uint16_t channels, std::uint16_t bits,
                std::uint32_t dataBytes) {
  std::string out;
  const auto u32 = [&](std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&](std::uint16_t v) { out.append(reinterpret_cast<const char*>(&v), 2); };
  out += "RIFF";
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(channels);
  u32(rate);
  u32(rate * channels * bits / 8);
  u16(static_cast<std::uint16_t>(channels * bits / 8));
  u16(bits);
  out += "data";
  u32(dataBytes);
  for (std::uint32_t i = 0; i < dataBytes; ++i) out += static_cast<char>(i % 7);
  return out;
}

// The file with its data chunk's header claiming `size` bytes.
std::string WithDataSize(std::string wav, std::uint32_t size) {
  std::memcpy(wav.data() + 40, &size, 4);
  return wav;
}

std::string WithFormatSize(std::string wav, std::uint32_t size) {
  std::memcpy(wav.data() + 16, &size, 4);
  return wav;
}

struct WavCase {
  const char* name;
  std::string bytes;
  // The reason after the path in the error line; empty for a sound that loads.
  std::string error;
  std::size_t mixFrames = 0;  // when it loads
};

void PrintTo(const WavCase& c, std::ostream* out) {
  *out << c.name;
}

class WavBoundsTest : public ::testing::TestWithParam<WavCase> {
 protected:
  testing::TempDir content;
  testing::TestEngine game{{.contentRoot = content.path()}};
  testing::LogCapture log;
};

// Whatever its header asks for, a sound file loads within bounds or is refused in one line.
TEST_P(WavBoundsTest, LoadsWithinBoundsOrIsOneContentError) {
  const WavCase& c = GetParam();
  std::filesystem::create_directories(content.path() / "audio");
  std::filesystem::create_directories(content.path() / "scenes");
  std::ofstream(content.path() / "audio/x.wav", std::ios::binary) << c.bytes;
  std::ofstream(content.path() / "scenes/s.json") << R"({ "objects": [ { "id": "a", "components":
    [{ "type": "AudioSource", "fields": { "clip": { "clip": "audio/x.wav" } } }] } ] })";
  const auto objects = Engine::Current().Service<ContentLibrary>().ReadObjects("scenes/s.json");
  if (!c.error.empty()) {
    EXPECT_FALSE(objects);
    EXPECT_EQ(log.lines(), std::vector<std::string>{
                               "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/clip/"
                               "clip: expected a WAV file that can be played (audio/x.wav: " +
                               c.error + ")"});
    return;
  }
  ASSERT_TRUE(objects) << ::testing::PrintToString(log.lines());
  const auto& clip = (*objects)[0]->GetComponent<AudioSource>()->clip();
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->frames(), c.mixFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, WavBoundsTest,
    ::testing::Values(
        // 50 frames at 1 Hz would be 50 s, 17 MB of mixed samples: a damaged header, not a sound.
        WavCase{"RateOfOneHertz", Wav(1, 1, 16, 100),
                "expected a sample rate from 8000 to 192000 Hz, not 1"},
        WavCase{"RateJustBelowTheLowest", Wav(7999, 1, 16, 100),
                "expected a sample rate from 8000 to 192000 Hz, not 7999"},
        WavCase{"RateAboveTheHighest", Wav(192001, 2, 16, 400),
                "expected a sample rate from 8000 to 192000 Hz, not 192001"},
        WavCase{"EmptyDataChunk", Wav(22050, 1, 16, 0), "expected at least one whole sample frame"},
        WavCase{"DataChunkOfOneByte", Wav(22050, 1, 16, 1),
                "expected at least one whole sample frame"},
        WavCase{"StereoDataOfHalfAFrame", Wav(22050, 2, 16, 2),
                "expected at least one whole sample frame"},
        // SDL allocates what a chunk's header says before it reads the chunk.
        WavCase{"DataChunkLongerThanTheFile", WithDataSize(Wav(8000, 1, 8, 100), 0xffffff2c),
                "expected chunks inside the file (\"data\" says 4294967084 bytes, 100 follow)"},
        WavCase{"FormatChunkLongerThanTheFile", WithFormatSize(Wav(8000, 1, 8, 100), 1000),
                "expected chunks inside the file (\"fmt \" says 1000 bytes, 124 follow)"},
        WavCase{"LongerThanASoundMayBe", Wav(8000, 1, 8, 8000 * 121),
                "expected a sound of at most 120 s"},
        WavCase{"TwoMinutesExactly", Wav(8000, 1, 8, 8000 * 120), "", 44100 * 120},
        WavCase{"LowestRate", Wav(8000, 1, 16, 1600), "", 4410},
        WavCase{"MixRateStereo", Wav(44100, 2, 16, 400), "", 100},
        // A trailing byte that is no whole frame is left out.
        WavCase{"HalfAFrameAtTheEnd", Wav(44100, 1, 16, 201), "", 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WavFileSizeTest, AFileOverTheLimitIsNotRead) {
  std::string error;
  std::string bytes = Wav(44100, 1, 16, 100);
  bytes.resize((32u << 20) + 1);
  EXPECT_EQ(AudioClip::Read(bytes, error), nullptr);
  EXPECT_EQ(error, "expected a file of at most 32 MB");
}

}  // namespace
}  // namespace engine
