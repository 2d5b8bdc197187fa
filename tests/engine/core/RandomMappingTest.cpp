#include "engine/core/RandomMapping.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

// The desktop build's standard library is libstdc++; its distributions are what the game drew
// with before it had mappings of its own, and what every seeded run and recording was made with.
constexpr bool kLibstdcxx =
#if defined(__GLIBCXX__)
    true;
#else
    false;
#endif

constexpr std::uint32_t kSeeds[] = {0u, 1u, 3u, 5489u, 20260101u, 0xdeadbeefu, 0xffffffffu};
constexpr int kDrawsPerCase = 4000;

TEST(RandomMappingTest, WholeNumbersMatchLibstdcxxOverManySpansAndSeeds) {
  if (!kLibstdcxx) GTEST_SKIP() << "the reference draws are libstdc++'s";
  // Small spans (the game's lists), spans just off powers of two (the most rejections), and
  // spans near the top of the 32 bits.
  std::vector<std::uint32_t> spans = {1u, 2u, 3u, 5u, 7u, 10u, 15u, 100u, 1000u, 12345u};
  for (int power = 4; power < 32; power += 3) {
    spans.push_back((1u << power) - 1u);
    spans.push_back((1u << power) + 1u);
  }
  spans.insert(spans.end(), {0x80000000u, 0x80000001u, 0xaaaaaaabu, 0xfffffffeu, 0xffffffffu});
  for (const std::uint32_t seed : kSeeds) {
    for (const std::uint32_t span : spans) {
      std::mt19937 ours(seed), theirs(seed);
      std::uniform_int_distribution<std::uint32_t> reference(0u, span - 1u);
      for (int draw = 0; draw < kDrawsPerCase; ++draw) {
        ASSERT_EQ(DrawBelow(ours, span), reference(theirs))
            << "seed " << seed << ", span " << span << ", draw " << draw;
      }
      // Rejected draws consume the generator alike, so the two stay in step.
      EXPECT_EQ(ours(), theirs()) << "seed " << seed << ", span " << span;
    }
  }
}

TEST(RandomMappingTest, IntRangesMatchLibstdcxxIncludingNegativeAndWidestRanges) {
  if (!kLibstdcxx) GTEST_SKIP() << "the reference draws are libstdc++'s";
  constexpr int kLowest = std::numeric_limits<int>::min(),
                kHighest = std::numeric_limits<int>::max();
  const struct {
    int min, max;
  } ranges[] = {{0, 1},
                {0, 2},
                {0, 6},
                {-5, 5},
                {-100, -3},
                {kLowest, 0},
                {0, kHighest},
                {kLowest, kHighest},
                {kHighest - 2, kHighest},
                {7, 1000000}};
  for (const std::uint32_t seed : kSeeds) {
    for (const auto& range : ranges) {
      Random::InitState(seed);
      std::mt19937 theirs(seed);
      std::uniform_int_distribution<int> reference(range.min, range.max - 1);
      for (int draw = 0; draw < kDrawsPerCase; ++draw) {
        ASSERT_EQ(Random::Range(range.min, range.max), reference(theirs))
            << "seed " << seed << ", [" << range.min << ", " << range.max << "), draw " << draw;
      }
    }
  }
}

TEST(RandomMappingTest, FloatsMatchLibstdcxxBitForBit) {
  if (!kLibstdcxx) GTEST_SKIP() << "the reference draws are libstdc++'s";
  const struct {
    float min, max;
  } ranges[] = {{0.0f, 1.0f},   {-1.0f, 1.0f}, {0.35f, 0.65f}, {-3.5f, 12.25f},
                {1e-6f, 2e-6f}, {-1e6f, 1e6f}, {5.0f, 5.0f},   {2.0f, -2.0f}};
  for (const std::uint32_t seed : kSeeds) {
    for (const auto& range : ranges) {
      std::mt19937 ours(seed), theirs(seed);
      std::uniform_real_distribution<float> reference(range.min, range.max);
      for (int draw = 0; draw < kDrawsPerCase; ++draw) {
        ASSERT_EQ(std::bit_cast<std::uint32_t>(DrawBetween(ours, range.min, range.max)),
                  std::bit_cast<std::uint32_t>(reference(theirs)))
            << "seed " << seed << ", [" << range.min << ", " << range.max << "), draw " << draw;
      }
    }
  }
}

// A generator that gives the draws it is told, to reach the edges of the 32 bits that a real
// stream comes to once in a billion draws.
struct FixedDraws {
  using result_type = std::uint32_t;
  static constexpr result_type min() { return 0u; }
  static constexpr result_type max() { return 0xffffffffu; }
  result_type operator()() { return draw; }
  result_type draw;
};

TEST(RandomMappingTest, TheEdgesOfTheDrawsMapAsLibstdcxxMapsThem) {
  // The largest draws round to 2^32 as floats; the unit range stays below 1 all the same.
  EXPECT_EQ(UnitFromDraw(0xffffffffu), std::nextafter(1.0f, 0.0f));
  EXPECT_EQ(UnitFromDraw(0u), 0.0f);
  if (!kLibstdcxx) GTEST_SKIP() << "the reference draws are libstdc++'s";
  for (const std::uint32_t draw :
       {0u, 1u, 0x7fu, 0x80u, 0x81u, 0xffffffu, 0x1000001u, 0x7fffffffu, 0x80000000u, 0xffffff7fu,
        0xffffff80u, 0xffffff81u, 0xffffffffu}) {
    FixedDraws fixed{draw};
    EXPECT_EQ(
        std::bit_cast<std::uint32_t>(UnitFromDraw(draw)),
        std::bit_cast<std::uint32_t>(std::uniform_real_distribution<float>(0.0f, 1.0f)(fixed)))
        << "draw " << draw;
  }
}

TEST(RandomMappingTest, EveryWholeNumberOfASmallSpanComesUpAsOftenAsTheOthers) {
  std::mt19937 bits(7u);
  int counts[6] = {};
  constexpr int kDraws = 60000;
  for (int draw = 0; draw < kDraws; ++draw) ++counts[DrawBelow(bits, 6u)];
  for (const int count : counts) EXPECT_NEAR(count, kDraws / 6, kDraws / 60);
}

}  // namespace
}  // namespace engine
