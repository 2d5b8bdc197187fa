/*
 * Loads scenes from a temporary content folder and checks what an AudioSource's clip field turns
 * into: a shared and resampled clip, no clip, or one error line and no scene. SetUp writes a real
 * WAV file and a text file with a WAV name. Tests build JSON with Speaker and hand it to
 * ReadScene, which writes the scene file and reads it back. The last test opens the game's own
 * sounds instead and checks their size, format and length.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixFormat.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Points at the first component of the first object, so an error test must put the faulty speaker
// first in the scene.
constexpr const char* kLocation =
    "CONTENT ERROR -> scenes/s.json /objects/0/components/0/fields/clip";

// A content folder of its own, with one scene whose speaker names `clip`.
class AudioClipFieldTest : public ::testing::Test {
 protected:
  testing::TempDir content;
  testing::TestEngine game{{.contentRoot = content.path()}};
  // Built after the engine, so lines logged while the engine starts are not among those the tests
  // compare.
  testing::LogCapture log;

  void SetUp() override {
    testing::WriteWav(content.path() / "audio/beep.wav", 22050, 1,
                      std::vector<std::int16_t>(2205, 1000));
    // This stream creates no folders; it relies on WriteWav having made the audio folder just
    // before.
    std::ofstream(content.path() / "audio/notes.wav") << "not a sound";
  }

  std::optional<ContentLibrary::Objects> ReadScene(const std::string& speakers) {
    std::filesystem::create_directories(content.path() / "scenes");
    std::ofstream(content.path() / "scenes/s.json") << R"({ "objects": [ )" << speakers << "] }";
    return Engine::Current().Service<ContentLibrary>().ReadObjects("scenes/s.json");
  }
};

// The clip is pasted in as raw JSON, so a caller can pass an object, null or a bare string, which
// must bring its own quotes.
std::string Speaker(const std::string& id, const std::string& clip) {
  return R"({ "id": ")" + id +
         R"(", "components": [{ "type": "AudioSource", "fields": { "clip": )" + clip +
         R"(, "loop": true, "volume": 0.25 } }] })";
}

TEST_F(AudioClipFieldTest, SpeakersNamingOnePathShareOneClip) {
  const auto objects = ReadScene(Speaker("a", R"({ "clip": "audio/beep.wav" })") + "," +
                                 Speaker("b", R"({ "clip": "audio/../audio/beep.wav" })"));
  ASSERT_TRUE(objects);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
  const AudioSource& a = *(*objects)[0]->GetComponent<AudioSource>();
  const AudioSource& b = *(*objects)[1]->GetComponent<AudioSource>();
  // Checked first because two missing clips would also compare equal below.
  ASSERT_TRUE(a.clip());
  EXPECT_EQ(a.clip(), b.clip());
  // The 2205 mono samples at 22050 Hz last 0.1 seconds, which is 4410 frames at 44100 Hz.
  EXPECT_EQ(a.clip()->frames(), 4410u) << "22050 Hz mono became the mixer's 44100 Hz";
  EXPECT_TRUE(a.loop());
  EXPECT_EQ(a.volume(), 0.25f);
}

TEST_F(AudioClipFieldTest, NullIsNoClip) {
  const auto objects = ReadScene(Speaker("a", "null"));
  ASSERT_TRUE(objects);
  EXPECT_EQ((*objects)[0]->GetComponent<AudioSource>()->clip(), nullptr);
}

struct BadClip {
  const char* name;
  const char* authored;
  // A std::string rather than a const char*, because it is added to kLocation and two plain
  // pointers can't be added.
  std::string error;  // after the field's location
};

void PrintTo(const BadClip& bad, std::ostream* out) {
  *out << bad.name;
}

class AudioClipFieldErrorTest : public AudioClipFieldTest,
                                public ::testing::WithParamInterface<BadClip> {};

TEST_P(AudioClipFieldErrorTest, OneErrorLineAndNoScene) {
  EXPECT_FALSE(ReadScene(Speaker("a", GetParam().authored)));
  // Compares all captured lines, not just the errors, so an extra line of another kind fails too.
  EXPECT_EQ(log.lines(), std::vector<std::string>{kLocation + GetParam().error});
}

const std::string kShape = ": expected { \"clip\": \"<path of a WAV file>\" } or null";

INSTANTIATE_TEST_SUITE_P(
    Clips, AudioClipFieldErrorTest,
    ::testing::Values(
        BadClip{"MissingFile", R"({ "clip": "audio/nowhere.wav" })",
                "/clip: expected the path of a file in the content folder (audio/nowhere.wav "
                "does not exist)"},
        BadClip{"NotAWav", R"({ "clip": "audio/notes.wav" })",
                "/clip: expected a WAV file that can be played (audio/notes.wav: Could not find "
                "RIFF or WAVE identifiers (not a Waveform file))"},
        BadClip{"OutsideTheContent", R"({ "clip": "../beep.wav" })",
                "/clip: expected a path inside the content folder"},
        BadClip{"BarePath", R"("audio/beep.wav")", kShape},
        BadClip{"PathNotAString", R"({ "clip": 3 })", "/clip" + kShape},
        BadClip{"ExtraKey", R"({ "clip": "audio/beep.wav", "loop": true })", "/loop" + kShape}),
    [](const auto& info) { return std::string(info.param.name); });

// The game's sounds are authored at the mixer's rate, so loading them resamples nothing.
TEST(ContentAudioTest, EverySoundIsAShortMonoWavAtTheMixRateThatLoads) {
  testing::TestEngine game;
  int sounds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KORVANDEL_CONTENT_DIR "/audio")) {
    SCOPED_TRACE(entry.path().filename().string());
    ++sounds;
    EXPECT_LT(entry.file_size(), 100u * 1024u);
    SDL_AudioSpec spec;
    Uint8* bytes = nullptr;
    Uint32 length = 0;
    // Read through SDL directly, because a loaded clip is already at the mixer's rate and would
    // hide a file authored at another one.
    ASSERT_TRUE(SDL_LoadWAV(entry.path().c_str(), &spec, &bytes, &length)) << SDL_GetError();
    SDL_FreeWAV(bytes);
    EXPECT_EQ(spec.freq, kMixRate);
    EXPECT_EQ(spec.channels, 1);
    EXPECT_EQ(spec.format, AUDIO_S16LSB);
    std::string error;
    const auto clip = AudioClip::Load(entry.path(), error);
    ASSERT_TRUE(clip) << error;
    // A mono 16-bit frame takes two bytes, so 44100 bytes are 22050 frames.
    const Uint32 wavFrames = length / 2;
    EXPECT_EQ(clip->frames(), wavFrames) << "a frame of the file is a frame of the mix";
  }
  // Without this an empty folder would pass, since the loop would check nothing.
  EXPECT_GE(sounds, 7);
}

}  // namespace
}  // namespace engine
