#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldCodec.h"

namespace engine {

// A sound read from a WAV file, held in the mixer's format (see MixFormat.h). Immutable, so
// the audio thread and the game thread share it without a lock.
class AudioClip {
 public:
  explicit AudioClip(std::vector<float> samples);

  // Null, with the reason in `error`, for a file that is missing, not a WAV SDL can read, asks
  // for more than a sound of the game may be (a rate, channels or a length out of bounds, more
  // than 32 MB of file) or cannot be converted.
  static std::shared_ptr<AudioClip> Load(const std::filesystem::path& file, std::string& error);
  // The same for the bytes of a WAV file held in memory.
  static std::shared_ptr<AudioClip> Read(std::string_view wav, std::string& error);

  // Interleaved frames of kMixChannels samples at kMixRate.
  const std::vector<float>& samples() const { return samples_; }
  std::size_t frames() const;

 private:
  std::vector<float> samples_;
};

// Authored as { "clip": "audio/explosion_sound.wav" }, a path under the content folder, or
// null. Each path is loaded once per engine; a missing or unreadable WAV fails the file.
template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static void Read(const nlohmann::json& value, std::shared_ptr<AudioClip>& field,
                   ReadContext& context);
};

}  // namespace engine
