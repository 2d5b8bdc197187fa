#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/ads/AdMediation.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/analytics/ProductAnalytics.h"
#include "tests/engine/analytics/AnalyticsTestServer.h"
#include "tests/engine/analytics/GameAnalyticsTestServer.h"
#include "tests/engine/analytics/ProductAnalyticsChecks.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

using engine::testing::AnalyticsTestServer;
using engine::testing::GameAnalyticsTestServer;

constexpr const char* kGameKey = "reported-game-key";
constexpr const char* kSecret = "reported-secret";

// Collectors of both services that keep their documented rules; they outlive the game.
struct Collectors {
  Collectors() {
    product.AnswerBy([](const nlohmann::json& events) {
      return engine::testing::CheckedLikeTheService(events, 100);
    });
  }
  engine::testing::TestEngineOptions Options() const {
    engine::testing::TestEngineOptions options;
    options.settings = engine::testing::DeliverySettings(product.url());
    options.settings["game_analytics_url"] = game.url();
    options.settings["game_analytics_key"] = kGameKey;
    options.settings["game_analytics_secret"] = kSecret;
    return options;
  }

  AnalyticsTestServer product;
  GameAnalyticsTestServer game{kGameKey, kSecret};
};

class Reported;

struct ReportedCase {
  const char* name;
  std::function<void(Reported&)> run;
};

void PrintTo(const ReportedCase& c, std::ostream* out) {
  *out << c.name;
}

// Made before the game, so they are there for its first event and still there for its last.
struct WithCollectors {
  Collectors collectors;
};

// The real game from its boot scene, reporting to both collectors.
class Reported : public WithCollectors,
                 public testing::MainSceneRun,
                 public ::testing::WithParamInterface<ReportedCase> {
 public:
  Reported() : MainSceneRun(collectors.Options()) {}

  using MainSceneRun::game;
  using MainSceneRun::Tap;

  // Frames until both queues are empty.
  bool Deliver() {
    return engine::testing::RunUntil(game, [] {
      return engine::ProductAnalytics::Instance().queuedEvents() == 0 &&
             engine::GameAnalytics::Instance().queuedEvents() == 0;
    });
  }
  void WatchTheAd() {
    for (int frame = 0; engine::AdMediation::Instance().showing() && frame < 60 * 20; ++frame)
      game.Frame();
    game.Frame();
  }
};

TEST_P(Reported, AsTheServicesDocumentIt) {
  GetParam().run(*this);
}

INSTANTIATE_TEST_SUITE_P(
    ToBothServices, Reported,
    ::testing::Values(
        // Only the ad actions, types and placements the game-analytics service knows.
        ReportedCase{"AdEventsKeepTheDocumentedForm",
                     [](Reported& r) {
                       r.Tap("FreeMoneyButton");
                       ASSERT_NE(engine::AdMediation::Instance().showing(), nullptr);
                       r.WatchTheAd();
                       ASSERT_TRUE(r.Deliver());
                       EXPECT_TRUE(r.collectors.game.refusals().empty())
                           << r.collectors.game.refusals().front();
                       std::vector<std::string> actions;
                       for (const nlohmann::json& event : r.collectors.game.accepted("ads"))
                         actions.push_back(event["ad_action"].get<std::string>() + " " +
                                           event["ad_placement"].get<std::string>());
                       EXPECT_EQ(actions,
                                 (std::vector<std::string>{"show banner", "show free_money_reward",
                                                           "reward_received free_money_reward"}));
                     }},
        // One session, reported once to each service, though two components of the boot
        // scene report sessions to product analytics.
        ReportedCase{"OneSessionStartPerRun",
                     [](Reported& r) {
                       ASSERT_TRUE(r.Deliver());
                       const AnalyticsTestServer& product = r.collectors.product;
                       EXPECT_EQ(product.accepted("session_first").size(), 1u);
                       EXPECT_EQ(product.accepted("session_start").size(), 1u);
                       EXPECT_EQ(product.accepted("[client] session start").size(), 1u);
                       EXPECT_EQ(r.collectors.game.accepted("user").size(), 1u);
                     }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
