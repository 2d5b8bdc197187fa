#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>

#include "engine/audio/MixFormat.h"

namespace engine {
namespace {

// Owns what SDL_LoadWAV allocated.
struct WavBuffer {
  Uint8* bytes = nullptr;
  Uint32 length = 0;
  ~WavBuffer() { SDL_FreeWAV(bytes); }
};

}  // namespace

AudioClip::AudioClip(std::vector<float> samples) : samples_(std::move(samples)) {}

std::size_t AudioClip::frames() const {
  return samples_.size() / kMixChannels;
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::filesystem::path& file, std::string& error) {
  SDL_AudioSpec spec;
  WavBuffer wav;
  if (!SDL_LoadWAV(file.string().c_str(), &spec, &wav.bytes, &wav.length)) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioCVT convert;
  if (SDL_BuildAudioCVT(&convert, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kMixChannels,
                        kMixRate) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  // SDL converts in place and needs room for the larger of the two formats.
  std::vector<Uint8> bytes(static_cast<std::size_t>(wav.length) * convert.len_mult);
  std::memcpy(bytes.data(), wav.bytes, wav.length);
  convert.buf = bytes.data();
  convert.len = static_cast<int>(wav.length);
  if (SDL_ConvertAudio(&convert) < 0) {
    error = SDL_GetError();
    return nullptr;
  }
  const std::size_t frameBytes = sizeof(float) * kMixChannels;
  std::vector<float> samples(static_cast<std::size_t>(convert.len_cvt) / frameBytes * kMixChannels);
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return std::make_shared<AudioClip>(std::move(samples));
}

}  // namespace engine
