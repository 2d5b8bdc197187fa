#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/EventQueue.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/analytics/ProductAnalytics.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/GameAnalyticsTestServer.h"
#include "tests/engine/analytics/ProductAnalyticsChecks.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr const char* kGameKey = "collectors-game-key";
constexpr const char* kSecret = "collectors-secret";

// The operating system's release as the machine's os-release file names it, read here on its
// own; nullopt on a machine without one.
std::optional<std::string> OsReleaseVersion() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      if (!line.starts_with("VERSION_ID=")) continue;
      std::string value = line.substr(11);
      std::erase(value, '"');
      std::erase(value, '\'');
      return value;
    }
  }
  return std::nullopt;
}

// Both clients of one run, each delivering to a collector that keeps its service's documented
// rules, and what the collectors got from them.
class Collectors {
 public:
  Collectors() : game_(TestEngineOptions{.settings = Settings()}) {
    product.AnswerBy(
        [](const nlohmann::json& events) { return CheckedLikeTheService(events, 100); });
    EXPECT_EQ(ProductAnalytics::Instance().Initialize("collectors-project-key"), "");
    EXPECT_EQ(GameAnalytics::Instance().Initialize(), "");
  }

  // Frames until both queues are empty.
  bool Deliver() {
    return RunUntil(game_, [] {
      return ProductAnalytics::Instance().queuedEvents() == 0 &&
             GameAnalytics::Instance().queuedEvents() == 0;
    });
  }
  // Frames until `done`: the delivery threads' log lines reach the log at the end of a frame
  // of the main loop, which may come after the queues have emptied.
  bool FramesUntil(const std::function<bool()>& done) { return RunUntil(game_, done); }
  std::optional<std::int64_t> GameAnalyticsRejected() const {
    return EventQueue::RejectedIn(game_.dataDir() / kGameAnalyticsQueueFile);
  }

  AnalyticsTestServer product;
  GameAnalyticsTestServer game{kGameKey, kSecret};
  LogCapture log;

 private:
  std::map<std::string, std::string> Settings() const {
    std::map<std::string, std::string> settings = DeliverySettings(product.url());
    settings["game_analytics_url"] = game.url();
    settings["game_analytics_key"] = kGameKey;
    settings["game_analytics_secret"] = kSecret;
    return settings;
  }

  TestEngine game_;
};

struct CollectorCase {
  const char* name;
  std::function<void(Collectors&)> run;
};

void PrintTo(const CollectorCase& c, std::ostream* out) {
  *out << c.name;
}

class WhatTheCollectorsGetTest : public ::testing::TestWithParam<CollectorCase> {};

TEST_P(WhatTheCollectorsGetTest, AsTheirServicesDocumentIt) {
  Collectors collectors;
  GetParam().run(collectors);
}

INSTANTIATE_TEST_SUITE_P(
    Services, WhatTheCollectorsGetTest,
    ::testing::Values(
        // The collector stores the valid events of a batch it refuses and counts every copy it
        // is sent: a refused batch goes no more, and its valid events arrive once.
        CollectorCase{"AValidEventOfARefusedBatchArrivesOnce",
                      [](Collectors& c) {
                        c.game.RefuseAlso([](const nlohmann::json& event) {
                          return event.value("ad_placement", "") == "unknown_to_the_game"
                                     ? "ad_placement"
                                     : "";
                        });
                        for (const char* placement :
                             {"double_reward", "unknown_to_the_game", "free_money_reward",
                              "level_skip_reward", "level_failed_interstitial"})
                          GameAnalytics::Instance().NewAdEvent(AdAction::Show, AdType::Interstitial,
                                                               "house", placement);
                        ASSERT_TRUE(c.Deliver());
                        EXPECT_EQ(c.game.accepted("ads").size(), 4u);
                        EXPECT_EQ(c.game.storedTwice(), 0u);
                        EXPECT_EQ(c.game.refusals(), std::vector<std::string>{"ad_placement"});
                        EXPECT_EQ(c.GameAnalyticsRejected(), 1) << "counted for --print-state";
                        const auto failedValidation = [&c] {
                          return std::count_if(c.log.errors().begin(), c.log.errors().end(),
                                               [](const std::string& line) {
                                                 return line.find("failed validation") !=
                                                        std::string::npos;
                                               });
                        };
                        EXPECT_TRUE(c.FramesUntil([&] { return failedValidation() > 0; }));
                        EXPECT_EQ(failedValidation(), 1);
                      }},
        // A business event without a cart type leaves the field out.
        CollectorCase{"NoCartTypeIsLeftOut",
                      [](Collectors& c) {
                        GameAnalytics::Instance().NewBusinessEvent("USD", 99, "money", "small_pile",
                                                                   "");
                        GameAnalytics::Instance().NewBusinessEvent("USD", 199, "boost",
                                                                   "dynamite_pack", "shop");
                        ASSERT_TRUE(c.Deliver());
                        const std::vector<nlohmann::json> sales = c.game.accepted("business");
                        ASSERT_EQ(sales.size(), 2u);
                        EXPECT_FALSE(sales[0].contains("cart_type"));
                        EXPECT_EQ(sales[1]["cart_type"], "shop");
                      }},
        // Dashboards group by the operating system's release, not by the kernel's.
        CollectorCase{"TheOperatingSystemIsItsRelease",
                      [](Collectors& c) {
                        const std::optional<std::string> release = OsReleaseVersion();
                        if (!release) GTEST_SKIP() << "this machine has no os-release file";
                        ProductAnalytics::Instance().LogEvent("level_started");
                        ASSERT_TRUE(c.Deliver());
                        ASSERT_EQ(c.product.accepted("level_started").size(), 1u);
                        EXPECT_EQ(c.product.accepted("level_started")[0]["os_version"], *release);
                        ASSERT_EQ(c.game.accepted("user").size(), 1u);
                        EXPECT_EQ(c.game.accepted("user")[0]["os_version"], "linux " + *release);
                        ASSERT_FALSE(c.game.requests().empty());
                        EXPECT_EQ(c.game.requests()[0].body["os_version"], "linux " + *release);
                      }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::testing
