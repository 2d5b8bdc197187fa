/*
 * Turns a sound key into playback on a single audio source. A request first stops the source, then
 * finds the first matching preset, copies its loop flag, clip and volume onto the source and plays
 * it. With no source, playing, stopping and pausing do nothing. The enabled flag is read only when
 * a new sound is requested.
 */
#include "game/services/AudioManager.h"

#include <algorithm>

#include "engine/core/TypeBuilder.h"
#include "game/services/PresetLookup.h"

namespace game {

// This constructor is where the volume is limited: 1.5 is stored as 1.0 and -0.2 as 0.0.
AudioManager::AudioClipPresset::AudioClipPresset(std::string _key,
                                                 std::shared_ptr<engine::AudioClip> _audioClip,
                                                 bool _loop, float _volume)
    : key(std::move(_key)),
      audioClip(std::move(_audioClip)),
      loop(_loop),
      volume(std::clamp(_volume, 0.0f, 1.0f)) {}

void AudioManager::Start() {
  audioSource = gameObject().GetComponent<engine::AudioSource>();
}

void AudioManager::PlayAudioByKey(std::string key) {
  // Comes before the checks, so a request made while sound is off, or with a key that no preset
  // matches, still silences what was playing.
  StopAllAudioClips();
  engine::AudioSource* source = audioSource.Get();
  if (!audioEnabled || !source) return;
  const AudioClipPresset* preset = FindAudioClipByKey(key);
  if (!preset) return;
  source->loop(preset->loop);
  source->clip(preset->audioClip);
  source->volume(preset->volume);
  source->Play();
}

void AudioManager::StopAllAudioClips() {
  engine::AudioSource* source = audioSource.Get();
  if (!source) return;
  source->loop(false);
  // Lifts a pause left by PouseAudio, so that the source does not carry it into the next clip.
  source->UnPause();
  source->Stop();
}

void AudioManager::PouseAudio() {
  if (engine::AudioSource* source = audioSource.Get()) source->Pause();
}

// A sound already playing goes on after the switch is turned off; it ends by itself, by a stop or
// by the next request.
void AudioManager::ChangeSoundState(bool state) {
  audioEnabled = state;
}

// The result points into audioClips, so it must not be kept across a change to that list. List
// order matters for short keys: "sound" finds "button_sound" if that stands before "throw_sound".
const AudioManager::AudioClipPresset* AudioManager::FindAudioClipByKey(
    const std::string& key) const {
  return FirstPresetContaining(audioClips, key);
}

void AudioManager::AudioClipPresset::Reflect(engine::TypeBuilder<AudioClipPresset>& type) {
  type.Field("key", &AudioClipPresset::key)
      .Field("audioClip", &AudioClipPresset::audioClip)
      .Field("loop", &AudioClipPresset::loop)
      .Field("volume", &AudioClipPresset::volume);
}

void AudioManager::Reflect(engine::TypeBuilder<AudioManager>& type) {
  type.Field("audioClips", &AudioManager::audioClips)
      .Field("audioEnabled", &AudioManager::audioEnabled)
      .Method("PlayAudioByKey", &AudioManager::PlayAudioByKey)
      .Method("StopAllAudioClips", &AudioManager::StopAllAudioClips)
      .Method("PouseAudio", &AudioManager::PouseAudio)
      .Method("ChangeSoundState", &AudioManager::ChangeSoundState);
}

namespace {
const engine::RecordRegistration<AudioManager::AudioClipPresset> presetRegistration{
    "AudioManager.AudioClipPresset"};
const engine::ComponentRegistration<AudioManager> registration{"AudioManager"};
}  // namespace

}  // namespace game
