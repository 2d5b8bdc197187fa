#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixFormat.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

constexpr int kClipFrames = 16000;
constexpr std::uintmax_t kClipBytes = kClipFrames * kMixChannels * sizeof(float);
// More than the disk driver can hold back at a time: the buffer being written, plus what the
// C library has not yet flushed to the file.
constexpr std::uintmax_t kSlack = 32 * 1024;

std::vector<float> PatternAt(float volume) {
  std::vector<float> expected;
  for (std::int16_t sample : testing::PatternSamples(kClipFrames))
    expected.push_back(testing::AsFloat(sample) * volume);
  return expected;
}

struct Recording {
  std::vector<std::vector<float>> sounds;  // the stretches between silences, in order
  std::size_t trailingSilence = 0;         // samples
};

Recording Split(const std::vector<float>& samples) {
  Recording recording;
  bool inSound = false;
  for (float sample : samples) {
    if (sample == 0.0f) {
      inSound = false;
      ++recording.trailingSilence;
      continue;
    }
    if (!inSound) recording.sounds.emplace_back();
    inSound = true;
    recording.trailingSilence = 0;
    recording.sounds.back().push_back(sample);
  }
  return recording;
}

// The index of the first sample where `actual` leaves `expected` (repeated end to end when
// `looped`), or -1.
long FirstDifference(const std::vector<float>& actual, const std::vector<float>& expected,
                     bool looped) {
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (!looped && i >= expected.size()) return static_cast<long>(i);
    if (actual[i] != expected[i % expected.size()]) return static_cast<long>(i);
  }
  return -1;
}

// Every source here plays on SDL's disk driver, which writes what the device would have played
// to a file, a few times faster than real time.
class AudioSourceOutputTest : public ::testing::Test {
 protected:
  testing::TempDir dir;
  std::filesystem::path wav = dir.path() / "pattern.wav";
  std::filesystem::path output = dir.path() / "device.raw";
  testing::ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  testing::ScopedEnv file{"SDL_DISKAUDIOFILE", output.string()};
  testing::ScopedEnv pace{"SDL_DISKAUDIODELAY", "4"};
  std::optional<testing::TestEngine> game{std::in_place};
  AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();

  void SetUp() override {
    testing::WriteWav(wav, kMixRate, kMixChannels, testing::PatternSamples(kClipFrames));
    source.clip(LoadPattern());
    ASSERT_TRUE(source.clip());
  }

  std::shared_ptr<AudioClip> LoadPattern() {
    std::string error;
    auto clip = AudioClip::Load(wav, error);
    EXPECT_EQ(error, "");
    return clip;
  }

  // Lets the device write `bytes` more than it has so far.
  void Listen(std::uintmax_t bytes) {
    ASSERT_TRUE(testing::WaitForFileSize(output, testing::FileSize(output) + bytes));
  }

  // Closes the device, which flushes the file, and splits what it wrote.
  Recording Recorded() {
    game.reset();
    return Split(testing::ReadFloats(output));
  }
};

class AudioSourceVolumeTest : public AudioSourceOutputTest,
                              public ::testing::WithParamInterface<float> {};

TEST_P(AudioSourceVolumeTest, PlaysTheClipOnceAtItsVolumeThenSilence) {
  source.volume(GetParam());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  Listen(kClipBytes + kSlack);
  EXPECT_FALSE(source.isPlaying()) << "a clip without loop stops at its end";

  const Recording recording = Recorded();
  ASSERT_EQ(recording.sounds.size(), 1u);
  EXPECT_EQ(recording.sounds[0].size(), PatternAt(1.0f).size());
  EXPECT_EQ(FirstDifference(recording.sounds[0], PatternAt(GetParam()), false), -1);
}

INSTANTIATE_TEST_SUITE_P(Volumes, AudioSourceVolumeTest, ::testing::Values(1.0f, 0.5f));

TEST_F(AudioSourceOutputTest, StopSilencesALoopingClip) {
  source.loop(true);
  source.Play();
  Listen(2 * kClipBytes + kSlack);
  EXPECT_TRUE(source.isPlaying());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  Listen(2 * kSlack);

  const Recording recording = Recorded();
  ASSERT_EQ(recording.sounds.size(), 1u);
  EXPECT_GT(recording.sounds[0].size(), PatternAt(1.0f).size()) << "the clip came round again";
  EXPECT_EQ(FirstDifference(recording.sounds[0], PatternAt(1.0f), true), -1);
  EXPECT_GE(recording.trailingSilence, kSlack / sizeof(float));
}

TEST_F(AudioSourceOutputTest, PauseHoldsThePlaceThatUnPauseResumesFrom) {
  source.Play();
  Listen(kSlack);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  Listen(2 * kSlack);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  Listen(kClipBytes + kSlack);

  const Recording recording = Recorded();
  ASSERT_EQ(recording.sounds.size(), 2u) << "silence while paused";
  std::vector<float> joined = recording.sounds[0];
  joined.insert(joined.end(), recording.sounds[1].begin(), recording.sounds[1].end());
  EXPECT_EQ(joined.size(), PatternAt(1.0f).size());
  EXPECT_EQ(FirstDifference(joined, PatternAt(1.0f), false), -1);
}

TEST_F(AudioSourceOutputTest, AnotherClipStopsTheOneThatPlays) {
  source.loop(true);
  source.Play();
  Listen(kSlack);
  source.clip(LoadPattern());
  EXPECT_FALSE(source.isPlaying());
  Listen(2 * kSlack);

  const Recording recording = Recorded();
  ASSERT_EQ(recording.sounds.size(), 1u);
  EXPECT_EQ(FirstDifference(recording.sounds[0], PatternAt(1.0f), true), -1);
  EXPECT_GE(recording.trailingSilence, kSlack / sizeof(float));
}

}  // namespace
}  // namespace engine
