/*
 * Ids are drawn from one generator per thread, so threads need no lock. The UUID form reuses the
 * plain id, overwrites two digits and then adds the dashes.
 */
#include "engine/analytics/RandomId.h"

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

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

std::string NewRandomUuid() {
  std::string id = NewRandomId();
  id[12] = '4';                                                            // the version
  // The old digit's low two bits pick the new one: 'd' is 13, 13 & 3 is 1, giving '9'.
  id[16] = "89ab"[std::string_view("0123456789abcdef").find(id[16]) & 3];  // the variant
  // Positions count the dashes already inserted, so they must stay in ascending order.
  for (const std::size_t dash : {8, 13, 18, 23}) id.insert(dash, 1, '-');
  return id;
}

}  // namespace engine
