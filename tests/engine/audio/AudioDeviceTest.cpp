/*
 * Plays a sound on a short-lived engine and checks which SDL audio driver took it, what was logged
 * and that audio is shut down afterwards. The tests share one helper whose engine is gone when it
 * returns, so the log they compare also covers the engine's end.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "tests/engine/audio/AudioTestFiles.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Plays a looping content sound on a fresh engine and reports the driver that took it.
std::string PlayOnFreshEngine() {
  testing::TestEngine game;
  AudioSource& source = GameObject::Create("speaker").AddComponent<AudioSource>();
  std::string error;
  source.clip(AudioClip::Load(KORVANDEL_CONTENT_DIR "/audio/car_engine_loop.wav", error));
  // Looping keeps the sound from running out before isPlaying is checked.
  source.loop(true);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  const char* driver = SDL_GetCurrentAudioDriver();
  // SDL returns null when no audio driver is initialized; the empty string then fails the
  // comparison with dummy.
  return driver ? driver : "";
}

TEST(AudioDeviceTest, HeadlessPlaysOnTheDummyDriverQuietly) {
  testing::LogCapture log;
  const char* set = std::getenv("SDL_AUDIODRIVER");
  // A driver chosen from outside would decide the result, so the default can't be tested then.
  if (set) GTEST_SKIP() << "SDL_AUDIODRIVER is set to " << set;
  EXPECT_EQ(PlayOnFreshEngine(), "dummy");
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST(AudioDeviceTest, ADeviceThatWillNotOpenFallsBackToTheDummyDriverWithOneLine) {
  testing::ScopedEnv driver("SDL_AUDIODRIVER", "nowhere");
  testing::LogCapture log;
  EXPECT_EQ(PlayOnFreshEngine(), "dummy");
  EXPECT_EQ(log.lines(), std::vector<std::string>{
                             "AUDIO -> no audio device (Audio target 'nowhere' not available), "
                             "playing on the dummy driver"});
}

TEST(AudioDeviceTest, TheEngineClosesAudioWhenItEnds) {
  PlayOnFreshEngine();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
}  // namespace engine
