#include "engine/math/Trig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

// Floats in order as integers: the distance between two is the count of floats between them.
std::int64_t Ordered(float value) {
  const auto bits = static_cast<std::int64_t>(std::bit_cast<std::int32_t>(value));
  return bits < 0 ? std::numeric_limits<std::int32_t>::min() - bits : bits;
}

std::int64_t UlpsApart(float a, float b) {
  if (std::isnan(a) && std::isnan(b)) return 0;
  if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<std::int64_t>::max();
  return std::llabs(Ordered(a) - Ordered(b));
}

// Draws of the arguments each function is checked over.
struct Sampler {
  std::mt19937 bits{20261225u};
  float Uniform(float min, float max) {
    return std::uniform_real_distribution<float>(min, max)(bits);
  }
  // A magnitude spread evenly over the powers of two from 2^low to 2^high, either sign.
  float Spread(float low, float high, bool bothSigns = true) {
    const float magnitude = std::exp2(Uniform(low, high));
    return bothSigns && bits() % 2 ? -magnitude : magnitude;
  }
};

struct Case {
  std::string name;
  std::function<float(float, float)> ours;
  // The correctly rounded result (glibc's double function, well within a double's last place,
  // rounded once to a float) and the desktop's own float function.
  std::function<double(double, double)> exact;
  std::function<float(float, float)> libraryFloat;
  std::function<std::pair<float, float>(Sampler&)> arguments;
};

std::vector<Case> Cases() {
  const auto one = [](auto function) { return [function](auto x, auto) { return function(x); }; };
  const auto angles = [](Sampler& s) {
    // Most draws are the angles a game makes; some reach far out, a few are tiny.
    const unsigned kind = s.bits() % 8;
    const float x = kind < 5   ? s.Uniform(-20.0f, 20.0f)
                    : kind < 7 ? s.Spread(-3.0f, 26.9f)
                               : s.Spread(-30.0f, -10.0f);
    return std::pair{x, 0.0f};
  };
  return {
      {"Sin", one(Sin), one([](double x) { return std::sin(x); }), one(sinf), angles},
      {"Cos", one(Cos), one([](double x) { return std::cos(x); }), one(cosf), angles},
      {"Tan", one(Tan), one([](double x) { return std::tan(x); }), one(tanf), angles},
      {"Asin", one(Asin), one([](double x) { return std::asin(x); }), one(asinf),
       [](Sampler& s) {
         return std::pair{s.bits() % 4 ? s.Uniform(-1.0f, 1.0f) : s.Spread(-30.0f, 0.0f), 0.0f};
       }},
      {"Acos", one(Acos), one([](double x) { return std::acos(x); }), one(acosf),
       [](Sampler& s) {
         return std::pair{s.bits() % 4 ? s.Uniform(-1.0f, 1.0f) : s.Spread(-30.0f, 0.0f), 0.0f};
       }},
      {"Atan2", Atan2, [](double y, double x) { return std::atan2(y, x); }, atan2f,
       [](Sampler& s) {
         return std::pair{s.Spread(-40.0f, 40.0f), s.Spread(-40.0f, 40.0f)};
       }},
      {"Exp", one(Exp), one([](double x) { return std::exp(x); }), one(expf),
       [](Sampler& s) {
         return std::pair{s.Uniform(-104.0f, 88.7f), 0.0f};
       }},
      {"Exp2", one(Exp2), one([](double x) { return std::exp2(x); }), one(exp2f),
       [](Sampler& s) {
         return std::pair{s.Uniform(-149.0f, 127.9f), 0.0f};
       }},
      {"Log2", one(Log2), one([](double x) { return std::log2(x); }), one(log2f),
       [](Sampler& s) {
         return std::pair{s.Spread(-149.0f, 127.9f, false), 0.0f};
       }},
      {"Pow", Pow, [](double x, double y) { return std::pow(x, y); }, powf,
       [](Sampler& s) {
         // The game raises bases a little above 1 to large negative powers (drag per step)
         // and 2 to small ones (easing); the rest spreads over results that stay finite.
         const unsigned kind = s.bits() % 3;
         if (kind == 0) return std::pair{s.Uniform(1.0f, 1.1f), s.Uniform(-2000.0f, -1.0f)};
         if (kind == 1) return std::pair{2.0f, s.Uniform(-10.0f, 0.0f)};
         const float x = s.Spread(-10.0f, 10.0f, false);
         return std::pair{x, s.Uniform(-12.0f, 12.0f)};
       }},
  };
}

// Within one float of the correctly rounded result over each function's arguments; how often
// the desktop's C library gives another float is printed, the figure behind the change.
TEST(TrigTest, EveryFunctionIsWithinOneUlpOfTheCorrectlyRoundedResult) {
  constexpr int kDraws = 100000;
  for (const Case& c : Cases()) {
    Sampler sampler;
    int exact = 0, offByOne = 0, unlikeLibrary = 0;
    for (int draw = 0; draw < kDraws; ++draw) {
      const auto [a, b] = c.arguments(sampler);
      const float ours = c.ours(a, b);
      const auto rounded = static_cast<float>(c.exact(a, b));
      const std::int64_t apart = UlpsApart(ours, rounded);
      ASSERT_LE(apart, 1) << c.name << "(" << a << ", " << b << ") = " << ours << ", not "
                          << rounded;
      (apart == 0 ? exact : offByOne) += 1;
      unlikeLibrary += UlpsApart(ours, c.libraryFloat(a, b)) != 0;
    }
    std::cout << c.name << ": " << exact << " of " << kDraws << " correctly rounded, " << offByOne
              << " one float off; " << unlikeLibrary << " unlike the C library's float function\n";
  }
}

// The edges follow the C library's rules: signed zeros, infinities, NaN for what has no answer.
TEST(TrigTest, SpecialArgumentsGiveWhatTheCLibraryGives) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const float specials[] = {0.0f, -0.0f, 1.0f,   -1.0f, 2.0f,   -2.0f, 0.5f,  -0.5f,
                            3.0f, -3.0f, 1e-45f, 1e30f, -1e30f, kInf,  -kInf, kNaN};
  for (const Case& c : Cases()) {
    for (const float a : specials) {
      for (const float b : specials) {
        const bool twoArguments = c.name == "Atan2" || c.name == "Pow";
        if (!twoArguments && b != 0.0f) continue;
        // Far-out angles are outside the range the reduction is exact in.
        if ((c.name == "Sin" || c.name == "Cos" || c.name == "Tan") && std::fabs(a) == 1e30f)
          continue;
        const float ours = c.ours(a, b), theirs = c.libraryFloat(a, b);
        EXPECT_LE(UlpsApart(ours, theirs), 1) << c.name << "(" << a << ", " << b << ")";
        if (ours == 0.0f || std::isinf(ours)) {
          EXPECT_EQ(std::signbit(ours), std::signbit(theirs))
              << c.name << "(" << a << ", " << b << ")";
        }
      }
    }
  }
}

TEST(TrigTest, ExactCasesAreExact) {
  EXPECT_EQ(Exp2(10.0f), 1024.0f);
  EXPECT_EQ(Exp2(-149.0f), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(Log2(0.125f), -3.0f);
  EXPECT_EQ(Pow(2.0f, -10.0f), 1.0f / 1024.0f);
  EXPECT_EQ(Pow(-3.0f, 3.0f), -27.0f);
  EXPECT_EQ(Exp(0.0f), 1.0f);
  EXPECT_EQ(Exp(89.0f), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Cos(0.0f), 1.0f);
  EXPECT_EQ(Acos(1.0f), 0.0f);
}

}  // namespace
}  // namespace engine
