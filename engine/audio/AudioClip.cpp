#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <system_error>

#include "engine/audio/MixFormat.h"

namespace engine {
namespace {

// What a sound of this game may be. The header of a WAV file says how much memory its samples
// take once converted to the mix format; a few wrong bytes there (a rate of 1 Hz, say) would
// ask for gigabytes, so every number is held to these before anything is converted.
constexpr std::uintmax_t kMaxFileBytes = 32u << 20;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;
constexpr int kMaxChannels = 8;
constexpr std::uint64_t kMaxSeconds = 120;
constexpr std::uint64_t kMaxMixFrames = kMaxSeconds * kMixRate;

// Owns what SDL_LoadWAV allocated.
struct WavBuffer {
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  ~WavBuffer() { SDL_FreeWAV(bytes); }
};

bool TooLarge(std::uintmax_t fileBytes, std::string& error) {
  if (fileBytes <= kMaxFileBytes) return false;
  error = "expected a file of at most " + std::to_string(kMaxFileBytes >> 20) + " MB";
  return true;
}

std::uint32_t LittleEndian32(std::string_view bytes) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
  return value;
}

// SDL sizes what it allocates for a chunk by the chunk's header, so every chunk must lie inside
// the bytes really there. SDL also reads a file that starts at its "WAVE" mark, without the
// RIFF header before it. Empty when the chunks fit, or when the bytes are no WAV at all (SDL
// says so in its own words).
std::string ChunkProblem(std::string_view wav) {
  std::size_t at = 0;
  if (wav.size() >= 12 && wav.starts_with("RIFF") && wav.substr(8, 4) == "WAVE")
    at = 12;
  else if (wav.starts_with("WAVE"))
    at = 4;
  else
    return {};
  while (at + 8 <= wav.size()) {
    const std::uint32_t size = LittleEndian32(wav.substr(at + 4, 4));
    const std::size_t there = wav.size() - at - 8;
    if (size > there)
      return "expected chunks inside the file (\"" + std::string(wav.substr(at, 4)) + "\" says " +
             std::to_string(size) + " bytes, " + std::to_string(there) + " follow)";
    // A chunk of an odd size is followed by a byte of padding.
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return {};
}

// Why SDL's reading of a header cannot be played here, empty when it can.
std::string HeaderProblem(const SDL_AudioSpec& spec, std::uint64_t frames) {
  if (spec.freq < kMinRate || spec.freq > kMaxRate)
    return "a sample rate from " + std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) +
           " Hz, not " + std::to_string(spec.freq);
  if (spec.channels < 1 || spec.channels > kMaxChannels)
    return "1 to " + std::to_string(kMaxChannels) + " channels, not " +
           std::to_string(spec.channels);
  if (frames == 0) return "at least one whole sample frame";
  // Rounded up, as the conversion rounds.
  const std::uint64_t mixFrames =
      (frames * kMixRate + static_cast<std::uint64_t>(spec.freq) - 1) / spec.freq;
  if (mixFrames > kMaxMixFrames) return "a sound of at most " + std::to_string(kMaxSeconds) + " s";
  return {};
}

}  // namespace

AudioClip::AudioClip(std::vector<float> samples, int channels)
    : samples_(std::move(samples)), channels_(channels) {}

std::size_t AudioClip::frames() const {
  return samples_.size() / channels_;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
  std::error_code failure;
  if (!std::filesystem::is_regular_file(file, failure)) {
    error = "expected a file";
    return nullptr;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, failure);
  if (failure) {
    error = "expected a file that can be read";
    return nullptr;
  }
  if (TooLarge(size, error)) return nullptr;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::ifstream in(file, std::ios::binary);
  if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
    error = "expected a file that can be read";
    return nullptr;
  }
  return Read(bytes, error);
}

std::shared_ptr<AudioClip> AudioClip::Read(std::string_view wav, std::string& error) {
  if (TooLarge(wav.size(), error)) return nullptr;
  if (std::string problem = ChunkProblem(wav); !problem.empty()) {
    error = std::move(problem);
    return nullptr;
  }
  SDL_AudioSpec spec;
  WavBuffer samples;
  if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1, &spec,
                      &samples.bytes, &samples.length)) {
    error = SDL_GetError();
    return nullptr;
  }
  const int frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
  const std::uint64_t frames = frameBytes > 0 ? samples.length / frameBytes : 0;
  if (std::string problem = HeaderProblem(spec, frames); !problem.empty()) {
    error = "expected " + problem;
    return nullptr;
  }
  const int channels = spec.channels == 1 ? 1 : kMixChannels;
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, channels,
                        kMixRate) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // Whole frames only; SDL converts in place and needs room for the larger of the two formats.
  const auto length = static_cast<std::size_t>(frames * frameBytes);
  std::vector<Uint8> bytes(length * convert.len_mult);
  std::memcpy(bytes.data(), samples.bytes, length);
  convert.buf = bytes.data();
  convert.len = static_cast<int>(length);
  if (SDL_ConvertAudio(&convert) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const std::size_t mixFrameBytes = sizeof(float) * channels;
  std::vector<float> mixed(static_cast<std::size_t>(convert.len_cvt) / mixFrameBytes * channels);
  // A frame or two at a rate above the mix's may resample to none.
  if (mixed.empty()) {
    error = "expected a sound long enough for one frame at " + std::to_string(kMixRate) + " Hz";
    return nullptr;
  }
  std::memcpy(mixed.data(), bytes.data(), mixed.size() * sizeof(float));
  return std::make_shared<AudioClip>(std::move(mixed), channels);
}

}  // namespace engine
