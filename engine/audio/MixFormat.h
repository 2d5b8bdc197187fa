#pragma once

namespace engine {

// The one sample format of the mixer: every clip is converted to it once when it loads, and the
// output device is opened in it, so mixing never converts. SDL adapts it to the hardware.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;  // interleaved left, right; float samples in -1..1
inline constexpr int kMixBufferFrames = 1024;

}  // namespace engine
