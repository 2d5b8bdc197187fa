#pragma once

#include <array>
#include <cstdint>

namespace engine {

// Which pairs of layers (0-31) pass through each other. Symmetric; every pair collides until
// told otherwise.
class LayerMatrix {
 public:
  static constexpr int kLayers = 32;

  bool Ignores(int layer1, int layer2) const;
  // Out-of-range layers are left alone; the caller reports them.
  void Ignore(int layer1, int layer2, bool ignore);
  static bool Valid(int layer) { return layer >= 0 && layer < kLayers; }

 private:
  std::array<std::uint32_t, kLayers> ignored_{};
};

}  // namespace engine
