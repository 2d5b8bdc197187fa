#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixFormat.h"
#include "engine/audio/Voice.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip> LoadWav(const testing::TempDir& folder, const char* name, int channels,
                                   const std::vector<std::int16_t>& samples) {
  const auto file = folder.path() / name;
  testing::WriteWav(file, kMixRate, channels, samples);
  std::string error;
  auto clip = AudioClip::Load(file, error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

std::vector<float> Played(std::shared_ptr<AudioClip> clip, std::size_t frames) {
  Voice voice;
  voice.clip = std::move(clip);
  voice.volume = 0.7f;
  voice.Restart();
  std::vector<float> out(frames * kMixChannels, 0.0f);
  voice.MixInto(out.data(), frames);
  return out;
}

// A mono sound is kept in one channel and heard on both, exactly as the same sound written
// twice into a stereo file.
TEST(MonoClipTest, SoundsAsTheStereoClipOfItsSamplesTwiceAndTakesHalfTheMemory) {
  testing::TempDir folder;
  std::vector<std::int16_t> mono;
  std::vector<std::int16_t> stereo;
  for (int i = 0; i < 300; ++i) {
    const auto sample = static_cast<std::int16_t>((i * 977) % 60000 - 30000);
    mono.push_back(sample);
    stereo.insert(stereo.end(), {sample, sample});
  }
  const auto monoClip = LoadWav(folder, "mono.wav", 1, mono);
  const auto stereoClip = LoadWav(folder, "stereo.wav", 2, stereo);
  ASSERT_TRUE(monoClip && stereoClip);
  EXPECT_EQ(monoClip->frames(), stereoClip->frames());
  EXPECT_EQ(monoClip->samples().size() * 2, stereoClip->samples().size());
  // A few frames past the end show that both stop at the same place.
  EXPECT_EQ(Played(monoClip, 310), Played(stereoClip, 310));
}

}  // namespace
}  // namespace engine
