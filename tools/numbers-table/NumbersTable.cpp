// Prints the game's own random draws and float maths as bits, one value a line. ./test --web
// runs the desktop build of it and the browser build (under node) and compares the two tables:
// a seeded run can only play the same on both if every line agrees.
#include <cstdint>
#include <cstdio>
#include <random>

#include "engine/core/BitCast.h"
#include "engine/core/Random.h"
#include "engine/core/RandomMapping.h"
#include "engine/math/Trig.h"

namespace {

std::uint32_t Bits(float value) {
  return engine::BitCast<std::uint32_t>(value);
}

void PrintDraws(std::uint32_t seed) {
  constexpr int kRanges[][2] = {{0, 2}, {0, 3}, {-5, 5}, {1, 1000}, {-2147483647 - 1, 2147483647}};
  engine::Random::InitState(seed);
  for (int draw = 0; draw < 200; ++draw) {
    const auto& range = kRanges[draw % 5];
    std::printf("Range(%d, %d) seed %u: %d\n", range[0], range[1], seed,
                engine::Random::Range(range[0], range[1]));
    std::printf("Range(-3.5, 12.25) seed %u: %08x\n", seed,
                Bits(engine::Random::Range(-3.5f, 12.25f)));
    std::printf("value seed %u: %08x\n", seed, Bits(engine::Random::value()));
  }
  std::mt19937 whims(seed);
  for (int draw = 0; draw < 200; ++draw)
    std::printf("DrawBetween seed %u: %08x\n", seed,
                Bits(engine::DrawBetween(whims, 0.35f, 0.65f)));
}

// Arguments drawn with the game's own mapping, so both builds see the same ones.
template <typename Function>
void PrintFunction(const char* name, Function function, float min, float max, float secondMin,
                   float secondMax) {
  std::mt19937 bits(20261225u);
  for (int draw = 0; draw < 2000; ++draw) {
    const float a = engine::DrawBetween(bits, min, max);
    const float b = engine::DrawBetween(bits, secondMin, secondMax);
    std::printf("%s %08x %08x: %08x\n", name, Bits(a), Bits(b), Bits(function(a, b)));
  }
}

}  // namespace

int main() {
  for (const std::uint32_t seed : {1u, 3u, 7u, 5489u, 20261225u}) PrintDraws(seed);
  const auto one = [](float (*function)(float)) {
    return [function](float a, float) { return function(a); };
  };
  PrintFunction("Sin", one(engine::Sin), -50.0f, 50.0f, 0.0f, 0.0f);
  PrintFunction("Cos", one(engine::Cos), -50.0f, 50.0f, 0.0f, 0.0f);
  PrintFunction("Tan", one(engine::Tan), -50.0f, 50.0f, 0.0f, 0.0f);
  PrintFunction("Asin", one(engine::Asin), -1.0f, 1.0f, 0.0f, 0.0f);
  PrintFunction("Acos", one(engine::Acos), -1.0f, 1.0f, 0.0f, 0.0f);
  PrintFunction("Atan2", engine::Atan2, -100.0f, 100.0f, -100.0f, 100.0f);
  PrintFunction("Exp", one(engine::Exp), -100.0f, 88.0f, 0.0f, 0.0f);
  PrintFunction("Exp2", one(engine::Exp2), -140.0f, 127.0f, 0.0f, 0.0f);
  PrintFunction("Log2", one(engine::Log2), 0.0f, 1e6f, 0.0f, 0.0f);
  PrintFunction("Pow", engine::Pow, 0.0f, 10.0f, -20.0f, 20.0f);
}
