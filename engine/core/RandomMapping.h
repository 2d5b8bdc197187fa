#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's own mapping from the generator's 32-bit draws to the ranges it asks for. Each
// standard library maps std::uniform_*_distribution in its own way, so a seeded run would play
// differently in the browser (libc++) than on the desktop (libstdc++); these mappings are the
// ones libstdc++ uses, so the desktop's seeded runs and recordings stay as they were.

// A whole number from 0 to span - 1 (span > 0): Lemire's multiply-and-shift ("Fast Random
// Integer Generation in an Interval", 2019), drawing again only when the low half of the product
// lands in the few values that would favour some results.
std::uint32_t DrawBelow(std::mt19937& bits, std::uint32_t span);

// A float from 0 to 1, 1 excluded: the draw rounded to a float and scaled by 2^-32; a draw that
// rounds up to 1 gives the float just below it.
float DrawUnit(std::mt19937& bits);
// The same for one draw already made.
float UnitFromDraw(std::uint32_t draw);

// A float from min to max (max excluded, but for rounding): min + (max - min) * DrawUnit.
float DrawBetween(std::mt19937& bits, float min, float max);

}  // namespace engine
