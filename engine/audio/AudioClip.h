#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/MixFormat.h"
#include "engine/core/FieldCodec.h"

namespace engine {

// A sound read from a WAV file, held in the mixer's format (see MixFormat.h), except that a
// mono sound stays mono: the mixer plays its one channel on both sides, and the clip takes half
// the memory. Immutable, so the audio thread and the game thread share it without a lock.
class AudioClip {
 public:
  // `channels` is 1 or kMixChannels.
  explicit AudioClip(std::vector<float> samples, int channels = kMixChannels);

  // Null, with the reason in `error`, for a file that is missing, not a WAV SDL can read, asks
  // for more than a sound of the game may be (a rate, channels or a length out of bounds, more
  // than 32 MB of file) or cannot be converted.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string& error);
  // The same for the bytes of a WAV file held in memory.
  static std::shared_ptr<AudioClip> Read(std::string_view wav, std::string& error);

  // Interleaved frames of channels() samples at kMixRate.
  const std::vector<float>& samples() const { return samples_; }
  int channels() const { return channels_; }
  std::size_t frames() const;

 private:
  std::vector<float> samples_;
  int channels_;
};

// Authored as { "clip": "audio/explosion_sound.wav" }, a path under the content folder, or
// null. Each path is loaded once per engine; a missing or unreadable WAV fails the file.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static void Read(const nlohmann::json& value, std::shared_ptr<AudioClip>& field,
                   ReadContext& context);
};

}  // namespace engine
