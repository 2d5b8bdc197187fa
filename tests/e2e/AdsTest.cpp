/*
 * Runs the game binary headless with the built-in player and checks its ads from two sides: the
 * lines it logs and the analytics events left in the queue file of its data folder. Play fixes the
 * seed and the length of the run, and AttemptAndAdLines reduces the log to the lines whose order
 * matters. One test expects an interstitial after the second attempt, the other expects none when
 * ads are switched off.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/analytics/ProductAnalytics.h"
#include "tests/e2e/Process.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

using engine::testing::TempDir;

// The built-in player's attempt lines and the ad lines, in the order the game wrote them.
std::vector<std::string> AttemptAndAdLines(const std::string& log) {
  std::vector<std::string> lines;
  // The match stops at the line break, so each result is one whole line from its marker on.
  const std::regex line("(AUTOPLAY -> level|ADS -> interstitial)[^\\n]*");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator();
       ++it)
    lines.push_back(it->str());
  return lines;
}

ProcessResult Play(const TempDir& data, std::vector<std::string> extra = {}) {
  std::vector<std::string> arguments = {"--headless", "--autoplay", "--seconds",  "90",
                                        "--seed",     "7",          "--data-dir", data.path()};
  arguments.insert(arguments.end(), extra.begin(), extra.end());
  return RunGameBinary(arguments);
}

TEST(AdsTest, TheSecondAttemptEndsWithAnInterstitialThatClosesByItself) {
  TempDir data;
  const ProcessResult run = Play(data);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::vector<std::string> lines = AttemptAndAdLines(run.err + run.out);
  ASSERT_GE(lines.size(), 4u) << run.err;
  EXPECT_EQ(lines[0].rfind("AUTOPLAY -> level", 0), 0u) << "no interstitial after the first";
  EXPECT_EQ(lines[1].rfind("AUTOPLAY -> level", 0), 0u);
  // The placement depends on how the second attempt ended, so it is read from that attempt's line:
  // with ", won," in it the ad belongs to a completed level, otherwise to a failed one.
  const std::string placement = lines[1].find(", won,") != std::string::npos
                                    ? "level_complete_interstitial"
                                    : "level_failed_interstitial";
  EXPECT_EQ(lines[2], "ADS -> interstitial shown at " + placement);
  EXPECT_EQ(lines[3], "ADS -> interstitial closed at " + placement);
  ASSERT_GE(lines.size(), 5u) << "play went on after the ad";
  EXPECT_EQ(lines[4].rfind("AUTOPLAY -> level", 0), 0u);

  std::vector<std::string> events;
  // The "" default lets an event without a type fall through the prefix test, and only
  // interstitial events are asked for their placement.
  for (const nlohmann::json& event :
       engine::testing::QueuedEvents(data.path() / engine::kProductAnalyticsQueueFile))
    if (event.value("event_type", "").rfind("interstitial", 0) == 0)
      events.push_back(event["event_type"].get<std::string>() + " " +
                       event["event_properties"]["placement"].get<std::string>());
  // Later attempts may have queued more ads, so only the first pair is compared.
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[0], "interstitial_started " + placement);
  EXPECT_EQ(events[1], "interstitial_complete " + placement);
}

TEST(AdsTest, WithNoAdsThePlayerSeesNone) {
  TempDir data;
  const ProcessResult run = Play(data, {"--no-ads"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string log = run.err + run.out;
  // The positive line shows that the switch was read; without it, a run that never came to an ad
  // would pass as well.
  EXPECT_NE(log.find("ADS -> switched off for this run"), std::string::npos);
  EXPECT_EQ(log.find("ADS -> interstitial"), std::string::npos);
  EXPECT_EQ(log.find("ADS -> banner"), std::string::npos);
}

}  // namespace
}  // namespace korvandel::testing
