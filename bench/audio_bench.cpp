// Game-thread cost of asking the sound service for a sound: the stop of what plays, the lookup
// through a realistic preset list, and handing the clip to the mixer, while SDL's audio thread
// mixes on the dummy driver and contends for the same lock.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AudioManager.h"

namespace {

using Presset = game::AudioManager::AudioClipPresset;

std::shared_ptr<engine::AudioClip> ContentClip(const std::string& name) {
  std::string error;
  return engine::AudioClip::Load(KORVANDEL_CONTENT_DIR "/audio/" + name + ".wav", error);
}

void PlayAudioByKey(benchmark::State& state, const std::string& key) {
  engine::EngineConfig config;
  config.contentRoot = KORVANDEL_CONTENT_DIR;
  engine::Put(config.settings, engine::setting::headless, true);
  engine::Engine game(std::move(config));
  engine::GameObject& object = engine::GameObject::Create("AudioManager");
  object.AddComponent<engine::AudioSource>();
  game::AudioManager& manager = object.AddComponent<game::AudioManager>();
  // Eight presets, the way a finished scene would author them; the requested keys sit early,
  // late and nowhere in the list.
  for (const char* name : {"button_sound", "throw_sound", "explosion_sound", "win_sound",
                           "lose_sound", "car_engine_loop", "shoot_sound"})
    manager.audioClips.emplace_back(name, ContentClip(name), false, 0.8f);
  manager.audioClips.emplace_back("shoot_sound_far", ContentClip("shoot_sound"), false, 0.4f);
  game.Frame();                 // Start takes the audio source
  manager.PlayAudioByKey(key);  // the device opens on the first request, not in the loop
  for (auto _ : state) manager.PlayAudioByKey(key);
}

BENCHMARK_CAPTURE(PlayAudioByKey, Explosion, std::string("explosion_sound"));
BENCHMARK_CAPTURE(PlayAudioByKey, Shoot, std::string("shoot_sound"));
BENCHMARK_CAPTURE(PlayAudioByKey, UnknownKey, std::string("no_such_sound"));

}  // namespace

BENCHMARK_MAIN();
