/*
 * Checks the manager that looks up a preset by key and plays it through one audio source. The
 * fixture builds an object holding both, fills the preset list, then steps a frame so that the
 * manager picks up the source beside it; tests send keys and read clip, loop and volume back from
 * that source. The remaining tests build their own setting: a bare lookup, a manager with no
 * source, and the main scene's own presets.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "game/services/AudioManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using Presset = AudioManager::AudioClipPresset;

// A failed load is recorded with its error text and a null clip is returned, so the caller carries
// on. EXPECT is needed here because an ASSERT cannot be used in a function that returns a value.
std::shared_ptr<engine::AudioClip> ContentClip(const std::string& name) {
  std::string error;
  auto clip = engine::AudioClip::Load(KORVANDEL_CONTENT_DIR "/audio/" + name + ".wav", error);
  EXPECT_TRUE(clip) << error;
  return clip;
}

// The manager on an object with an audio source, started, with the presets the tests use.
class AudioManagerTest : public ::testing::Test {
 protected:
  // Members are built in this order and destroyed in reverse: the engine has to exist before the
  // object and its components are created, and it outlives the references to them.
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  std::shared_ptr<engine::AudioClip> hum = ContentClip("car_engine_loop");
  std::shared_ptr<engine::AudioClip> blast = ContentClip("explosion_sound");
  std::shared_ptr<engine::AudioClip> shot = ContentClip("shoot_sound");
  engine::GameObject& object = engine::GameObject::Create("AudioManager");
  engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
  AudioManager& manager = object.AddComponent<AudioManager>();

  void SetUp() override {
    manager.audioClips = {
        Presset("car_engine_loop", hum, true, 0.4f),
        Presset("explosion_sound", blast, false, 0.9f),
        Presset("shoot_sound", shot, false, 0.6f),
    };
    // The source is linked during this frame, so requests made before it would have nothing to
    // play through. If the assertion fails, the test body is skipped.
    game.Frame();
    ASSERT_EQ(manager.audioSource.Get(), &source) << "taken from its own object at start";
  }
};

TEST_F(AudioManagerTest, ARequestCutsWhatPlaysAndPlaysItsPreset) {
  // One looping and one single-shot predecessor. After the hum (loop on, 0.4) the blast must read
  // loop off and 0.9, which shows that the whole preset is applied and not just the clip.
  for (const char* previous : {"car_engine_loop", "shoot_sound"}) {
    SCOPED_TRACE(previous);
    manager.PlayAudioByKey(previous);
    ASSERT_TRUE(source.isPlaying());
    manager.PlayAudioByKey("explosion_sound");
    EXPECT_EQ(source.clip(), blast);
    EXPECT_FALSE(source.loop()) << "the looping hum must not carry its loop over";
    EXPECT_EQ(source.volume(), 0.9f);
    EXPECT_TRUE(source.isPlaying());
  }
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(AudioManagerTest, SwitchedOffARequestStillStopsTheOldSoundAndPlaysNothing) {
  manager.PlayAudioByKey("car_engine_loop");
  manager.ChangeSoundState(false);
  manager.PlayAudioByKey("explosion_sound");
  EXPECT_FALSE(source.isPlaying());
  EXPECT_FALSE(source.loop());
  // Stopping clears the loop flag but leaves the clip in place, so the hum still being there shows
  // that the refused request never reached the set-up step.
  EXPECT_EQ(source.clip(), hum) << "nothing new was set up";

  manager.ChangeSoundState(true);
  manager.PlayAudioByKey("explosion_sound");
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip(), blast);
}

TEST_F(AudioManagerTest, AnUnknownKeyStopsTheOldSoundSilently) {
  manager.PlayAudioByKey("car_engine_loop");
  // The capital E matches no preset because keys are compared case-sensitively. The old sound is
  // cut even though the lookup finds nothing.
  manager.PlayAudioByKey("Explosion_sound");
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST_F(AudioManagerTest, APausedSoundIsCutByTheNextRequest) {
  manager.PlayAudioByKey("car_engine_loop");
  manager.PouseAudio();
  EXPECT_FALSE(source.isPlaying());
  manager.PlayAudioByKey("shoot_sound");
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip(), shot);
}

TEST_F(AudioManagerTest, PresetVolumesAreClampedAndPlayAsClamped) {
  struct Case {
    float authored;
    float played;
  };
  // 1.4 is played as 1.0, -0.2 as 0.0, and 0.3 is left alone. The limit already holds when the
  // preset is read back from the list, before anything is played.
  for (const Case c : {Case{1.4f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.3f, 0.3f}}) {
    SCOPED_TRACE(c.authored);
    manager.audioClips = {Presset("explosion_sound", blast, false, c.authored)};
    EXPECT_EQ(manager.audioClips[0].volume, c.played);
    manager.PlayAudioByKey("explosion_sound");
    EXPECT_EQ(source.volume(), c.played);
  }
}

TEST(AudioManagerLookupTest, FirstPresetInListOrderWhoseKeyContainsTheRequest) {
  engine::testing::TestEngine game;
  AudioManager& manager = engine::GameObject::Create("sounds").AddComponent<AudioManager>();
  manager.audioClips = {Presset("big_explosion_sound_far", nullptr, false, 1.0f),
                        Presset("explosion_sound", nullptr, false, 1.0f),
                        Presset("shoot_sound", nullptr, false, 1.0f)};
  struct Case {
    const char* key;
    int preset;  // -1 for none
  };
  // "explosion_sound" gives 0, not the exact match at 1, because "big_explosion_sound_far"
  // contains it and comes first. "explosion_sounds" is longer than the matching part of either
  // key, so it finds nothing. Null clips don't matter to the lookup.
  for (const Case c : {Case{"explosion_sound", 0}, Case{"shoot", 2}, Case{"sound", 0},
                       Case{"Explosion_sound", -1}, Case{"explosion_sounds", -1}}) {
    SCOPED_TRACE(c.key);
    const Presset* found = manager.FindAudioClipByKey(c.key);
    // Addresses are compared: the result points at the list's own element, so it must not be kept
    // once the list is replaced.
    EXPECT_EQ(found, c.preset < 0 ? nullptr : &manager.audioClips[c.preset]);
  }
}

TEST(AudioManagerWithoutSourceTest, RequestsDoNothing) {
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  // A source elsewhere in the scene, playing its own sound: the manager must not take it over.
  const std::shared_ptr<engine::AudioClip> hum = ContentClip("car_engine_loop");
  engine::AudioSource& bystander =
      engine::GameObject::Create("Radio").AddComponent<engine::AudioSource>();
  bystander.clip(hum);
  bystander.loop(true);
  bystander.Play();
  AudioManager& manager = Singleton<AudioManager>::Instance();
  manager.audioClips = {Presset("explosion_sound", ContentClip("explosion_sound"), false, 1.0f)};
  game.Frame();
  EXPECT_FALSE(manager.audioSource);
  // Had the manager adopted the radio's source, this request would have swapped its clip for the
  // blast and switched its loop off.
  manager.PlayAudioByKey("explosion_sound");
  EXPECT_EQ(bystander.clip(), hum);
  EXPECT_TRUE(bystander.loop());
  manager.PouseAudio();
  manager.StopAllAudioClips();
  EXPECT_TRUE(bystander.isPlaying()) << "neither paused nor stopped by the manager";
  EXPECT_FALSE(manager.audioSource);
  EXPECT_EQ(log.lines(), std::vector<std::string>{});
}

TEST(AudioManagerSceneTest, TheMainSceneHasASoundForEveryKeyTheGameAsksFor) {
  engine::testing::TestEngine game;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(1));
  game.Frame();
  AudioManager& manager = Singleton<AudioManager>::Instance();
  ASSERT_TRUE(manager.audioSource) << "the scene's manager carries its audio source";
  for (const char* key : {"explosion_sound", "shoot_sound"}) {
    SCOPED_TRACE(key);
    const Presset* preset = manager.FindAudioClipByKey(key);
    // Stops here if the key has no preset, since the next line dereferences the pointer.
    ASSERT_NE(preset, nullptr);
    EXPECT_TRUE(preset->audioClip);
    manager.PlayAudioByKey(key);
    EXPECT_TRUE(manager.audioSource->isPlaying());
  }
}

}  // namespace
}  // namespace game
