#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/audio/Limiter.h"
#include "engine/audio/MixFormat.h"
#include "engine/core/Lifetime.h"
#include "game/throwing/Dynamite.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/game/services/GameSoundsRun.h"

namespace game {
namespace {

// SDL's disk driver in place of a sound card: what the device plays goes to a file, a few times
// faster than real time.
struct DiskAudio {
  engine::testing::TempDir dir;
  std::filesystem::path file = dir.path() / "mix.raw";
  engine::testing::ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
  engine::testing::ScopedEnv output{"SDL_DISKAUDIOFILE", file.string()};
  engine::testing::ScopedEnv pace{"SDL_DISKAUDIODELAY", "4"};
};

constexpr std::uintmax_t kBytesPerFrame =
    engine::kMixRate / 60 * engine::kMixChannels * sizeof(float);

float Rms(std::vector<float>::const_iterator begin, std::vector<float>::const_iterator end) {
  double power = 0.0;
  for (auto s = begin; s != end; ++s) power += double(*s) * *s;
  return static_cast<float>(std::sqrt(power / std::max<std::ptrdiff_t>(end - begin, 1)));
}

// A real attempt, heard through the device: the play button, the car driving off, three sticks
// thrown at the road with a finger, and their blasts. The game keeps step with the device, one
// frame for each sixtieth of a second it has played, so the file holds the mix as a player
// would have heard it.
class GameMixTest : private DiskAudio, public testing::GameSoundsRun {
 protected:
  explicit GameMixTest(bool soundSwitchedOn = true) : GameSoundsRun(soundSwitchedOn) {}

  void Frame() override {
    GameSoundsRun::Frame();
    if (!std::filesystem::exists(file)) return;  // the device opens with the first sound
    played_ += kBytesPerFrame;
    ASSERT_TRUE(engine::testing::WaitForFileSize(file, played_));
  }

  // Plays the attempt, ends the game (which closes the device) and reads what it played.
  std::vector<float> PlayAnAttempt() {
    StartTheRun();
    int blasts = 0;
    for (int i = 0; i < 3; ++i) {
      ThrowAtTheRoad();
      RunFor(1.2);
      const std::vector<Dynamite*> sticks = engine::FindObjectsOfType<Dynamite>();
      blasts += !sticks.empty() && sticks.back()->exploded();
    }
    EXPECT_GE(blasts, 1);
    game.reset();
    return engine::testing::ReadFloats(file);
  }

 private:
  std::uintmax_t played_ = 0;
};

TEST_F(GameMixTest, TheMixOfAnAttemptIsHeardAndNeverClips) {
  const std::vector<float> mix = PlayAnAttempt();
  ASSERT_GT(mix.size(), std::size_t{3 * engine::kMixRate * engine::kMixChannels}) << "3 s at least";

  float peak = 0.0f;
  for (float s : mix) peak = std::max(peak, std::abs(s));
  EXPECT_LE(peak, engine::Limiter::kCeiling + 1e-6f) << "under full scale, however loud";

  const float whole = Rms(mix.begin(), mix.end());
  EXPECT_GT(whole, 0.03f) << "the engine under it all, and the blasts";
  EXPECT_LT(whole, 0.4f);
  // The loudest tenth of a second: a blast, loud but well short of a square wave at the ceiling.
  const std::size_t window = engine::kMixRate / 10 * engine::kMixChannels;
  float loudest = 0.0f;
  for (std::size_t at = 0; at + window <= mix.size(); at += window / 4)
    loudest = std::max(loudest, Rms(mix.begin() + at, mix.begin() + at + window));
  EXPECT_GT(loudest, 0.15f);
  EXPECT_LT(loudest, 0.7f);
}

class GameMixSwitchedOffTest : public GameMixTest {
 protected:
  GameMixSwitchedOffTest() : GameMixTest(/*soundSwitchedOn=*/false) {}
};

TEST_F(GameMixSwitchedOffTest, WithTheSoundSwitchedOffTheDeviceStaysSilent) {
  const std::vector<float> mix = PlayAnAttempt();
  EXPECT_TRUE(std::all_of(mix.begin(), mix.end(), [](float s) { return s == 0.0f; }))
      << "a device that never opened wrote nothing at all, which is silent too";
}

}  // namespace
}  // namespace game
