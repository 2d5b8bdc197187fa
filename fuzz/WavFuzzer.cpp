// A sound file, read as the audio clip field reads content/audio: a WAV held to what a sound of
// the game may be, then converted to the mixer's format.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixFormat.h"
#include "fuzz/support/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto clip = engine::AudioClip::Read(fuzz::Bytes(data, size), error);
  if (!clip) {
    if (error.empty()) {
      std::fprintf(stderr, "a sound was refused without a reason\n");
      std::abort();
    }
    return 0;
  }
  // Two minutes of the mix at most, in whole frames of the clip's one or two channels (the
  // resampler may round a frame up).
  if (clip->frames() == 0 || clip->frames() > 120u * engine::kMixRate + 1 ||
      (clip->channels() != 1 && clip->channels() != engine::kMixChannels) ||
      clip->samples().size() % clip->channels() != 0) {
    std::fprintf(stderr, "a clip of %zu frames\n", clip->frames());
    std::abort();
  }
  return 0;
}
