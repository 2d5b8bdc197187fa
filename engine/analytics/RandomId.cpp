#include "engine/analytics/RandomId.h"

#include <array>
#include <cstdint>
#include <random>

namespace engine {
namespace {

std::mt19937_64& Generator() {
  thread_local std::mt19937_64 generator = [] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  return generator;
}

}  // namespace

std::string NewRandomId() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  id.reserve(32);
  for (int half = 0; half < 2; ++half) {
    std::uint64_t bits = Generator()();
    for (int digit = 0; digit < 16; ++digit, bits >>= 4) id.push_back(kDigits[bits & 0xf]);
  }
  return id;
}

}  // namespace engine
