#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Limiter.h"
#include "engine/audio/MixFormat.h"
#include "engine/audio/Voice.h"

namespace engine {
namespace {

constexpr std::size_t kDelay = Limiter::kLookAheadFrames - 1;
// What float rounding may add to the ceiling when the gain is averaged.
constexpr float kCeilingSlack = 1e-6f;

// Runs `samples` through a fresh limiter in blocks of uneven sizes, as a device asks for them,
// followed by enough silence to flush the look-ahead.
std::vector<float> Limited(std::vector<float> samples) {
  samples.resize(samples.size() + kDelay * kMixChannels, 0.0f);
  Limiter limiter;
  const std::size_t frames = samples.size() / kMixChannels;
  for (std::size_t start = 0, block = 1; start < frames; start += block, block = block * 3 % 1021)
    limiter.Process(samples.data() + start * kMixChannels, std::min(block, frames - start));
  return {samples.begin() + kDelay * kMixChannels, samples.end()};
}

float Peak(const std::vector<float>& samples) {
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::abs(s));
  return peak;
}

// Stereo frames from a function of the frame index, the same on both channels but for `right`.
std::vector<float> Frames(std::size_t count, const std::function<float(std::size_t)>& left,
                          float right = 1.0f) {
  std::vector<float> samples;
  for (std::size_t i = 0; i < count; ++i) {
    samples.push_back(left(i));
    samples.push_back(left(i) * right);
  }
  return samples;
}

float Sine(std::size_t frame, float hz) {
  return std::sin(2.0f * 3.14159265f * hz * static_cast<float>(frame) / kMixRate);
}

TEST(LimiterTest, AMixUnderTheCeilingPassesSampleForSampleOnlyLate) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> level(-Limiter::kCeiling, Limiter::kCeiling);
  std::vector<float> quiet(20000 * kMixChannels);
  for (float& s : quiet) s = level(random);
  EXPECT_EQ(Limited(quiet), quiet);
}

struct LoudCase {
  std::string name;
  std::vector<float> samples;
  friend void PrintTo(const LoudCase& c, std::ostream* os) { *os << c.name; }
};

class LimiterLoudTest : public ::testing::TestWithParam<LoudCase> {};

TEST_P(LimiterLoudTest, NothingGoesOverTheCeilingAndTheSoundStaysLoud) {
  const std::vector<float> out = Limited(GetParam().samples);
  EXPECT_LE(Peak(out), Limiter::kCeiling + kCeilingSlack);
  EXPECT_GE(Peak(out), 0.8f * Limiter::kCeiling) << "limited, not muted";
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](float s) { return std::isfinite(s); }));
}

INSTANTIATE_TEST_SUITE_P(
    Mixes, LimiterLoudTest,
    ::testing::Values(
        LoudCase{"EightFullScaleSquareWaves",
                 Frames(10000, [](std::size_t i) { return (i / 50) % 2 ? 8.0f : -8.0f; })},
        LoudCase{"ASpikeOfOneFrame",
                 Frames(3000, [](std::size_t i) { return i == 1500 ? 30.0f : 0.5f; })},
        LoudCase{"SilenceThenAWallOfSound",
                 Frames(8000, [](std::size_t i) { return i < 4000 ? 0.0f : 20.0f; })},
        LoudCase{"ALoudSineLouderOnTheRight",
                 Frames(
                     20000, [](std::size_t i) { return 1.5f * Sine(i, 220.0f); }, 2.0f)}),
    [](const ::testing::TestParamInfo<LoudCase>& info) { return info.param.name; });

TEST(LimiterTest, TheGainEasesDownBeforeALoudMomentInsteadOfCuttingIt) {
  // A steady tone that doubles: the limiter may turn it down, but from one frame to the next the
  // gain changes by no more than a ramp over the look-ahead allows, so no edge is cut into it.
  const std::vector<float> in =
      Frames(6000, [](std::size_t i) { return (i < 3000 ? 0.8f : 1.6f) * Sine(i, 100.0f); });
  const std::vector<float> out = Limited(in);
  float biggestStep = 0.0f;
  for (std::size_t i = kMixChannels; i < out.size(); i += kMixChannels) {
    if (std::abs(in[i]) < 0.2f || std::abs(in[i - kMixChannels]) < 0.2f) continue;
    const float gain = out[i] / in[i];
    const float before = out[i - kMixChannels] / in[i - kMixChannels];
    biggestStep = std::max(biggestStep, std::abs(gain - before));
  }
  EXPECT_LE(biggestStep, 1.0f / Limiter::kLookAheadFrames + 1e-4f);
}

TEST(LimiterTest, AfterABlastAQuietSoundComesBackUntouched) {
  std::vector<float> samples =
      Frames(2 * kMixRate, [](std::size_t i) { return i < 2000 ? 10.0f : 0.3f * Sine(i, 440.0f); });
  const std::vector<float> out = Limited(samples);
  const std::size_t afterRelease = kMixRate * 3 / 2 * kMixChannels;
  EXPECT_LT(Peak({out.begin() + 2000 * kMixChannels, out.begin() + 4000 * kMixChannels}), 0.3f)
      << "just after the blast the gain is still down";
  EXPECT_TRUE(std::equal(out.begin() + afterRelease, out.end(), samples.begin() + afterRelease));
}

// The mixer sums every voice before it limits, so the worst a scene can do is many loud sounds
// at once.
TEST(AudioMixerTest, ManyLoudVoicesAtOnceStayUnderFullScale) {
  const auto square = std::make_shared<AudioClip>(
      Frames(4410, [](std::size_t i) { return (i / 100) % 2 ? 1.0f : -1.0f; }));
  AudioMixer mixer;
  std::vector<Voice> voices(32);
  for (std::size_t v = 0; v < voices.size(); ++v) {
    voices[v].clip = square;
    voices[v].loop = true;
    voices[v].Restart();
    voices[v].frame = v * 7;  // nearly in step: the peaks pile up
    mixer.Add(voices[v]);
  }
  std::vector<float> out(kMixRate * kMixChannels);
  for (std::size_t start = 0; start < kMixRate; start += kMixBufferFrames)
    mixer.Mix(out.data() + start * kMixChannels,
              std::min<std::size_t>(kMixBufferFrames, kMixRate - start));
  for (Voice& voice : voices) mixer.Remove(voice);

  EXPECT_LE(Peak(out), Limiter::kCeiling + kCeilingSlack);
  double power = 0.0;
  for (float s : out) power += double(s) * s;
  EXPECT_GT(std::sqrt(power / out.size()), 0.5) << "as loud as the ceiling lets it be";
}

}  // namespace
}  // namespace engine
