#pragma once

#include <cstring>
#include <type_traits>

namespace engine {

// The bits of a value read as another type of the same size (std::bit_cast, which not every
// standard library the game is built with has yet).
template <typename To, typename From>
requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
         std::is_trivially_copyable_v<From>) To BitCast(const From& from) {
  To to;
  std::memcpy(&to, &from, sizeof to);
  return to;
}

}  // namespace engine
