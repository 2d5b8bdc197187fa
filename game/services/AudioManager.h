#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/flow/Singleton.h"

namespace game {

// Plays the game's sounds by key through the one audio source on its object. One voice: each
// request cuts whatever this manager was playing. The master switch silences only what goes
// through here.
class AudioManager : public Singleton<AudioManager> {
 public:
  struct AudioClipPresset {
    std::string key;
    std::shared_ptr<engine::AudioClip> audioClip;
    bool loop = false;
    float volume = 1.0f;

    AudioClipPresset() = default;
    // The volume is clamped to 0..1.
    AudioClipPresset(std::string _key, std::shared_ptr<engine::AudioClip> _audioClip, bool _loop,
                     float _volume);

    static void Reflect(engine::TypeBuilder<AudioClipPresset>& type);
  };

  engine::Ref<engine::AudioSource> audioSource;
  std::vector<AudioClipPresset> audioClips;
  bool audioEnabled = true;

  void Start() override;

  void PlayAudioByKey(std::string key);
  void StopAllAudioClips();
  void PouseAudio();
  void ChangeSoundState(bool state);
  // The first preset, in list order, whose key contains `key`; null when none does.
  const AudioClipPresset* FindAudioClipByKey(const std::string& key) const;

  static void Reflect(engine::TypeBuilder<AudioManager>& type);
};

}  // namespace game
