/*
 * Runs the game-analytics client in a test engine against a test server and checks what the server
 * accepts, what stays in the queue file and what is logged. Initialize() opens a session and
 * queues its start, later calls queue events, RunUntil runs the game until a condition holds, and
 * destroying the TestEngine ends the session. Tests that span two sessions put the first engine in
 * a block and give both the same data directory, which carries the queue and the session count
 * over. The last test covers KeyedTimers and needs no server.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/GameAnalytics.h"
#include "engine/core/Time.h"
#include "tests/engine/analytics/GameAnalyticsTestServer.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/analytics/RunUntil.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

constexpr const char* kGameKey = "5c6bcb5402204249437fb5a7a80a4959";
// The server is built with this pair and Settings() hands the same pair to the client, so
// signatures match unless a test passes another secret.
constexpr const char* kSecret = "16cc472e91296c839529e85491535e7e48899a1d";

// Returns a map of its own, so a test can erase or change entries before it starts an engine.
std::map<std::string, std::string> Settings(const GameAnalyticsTestServer& server,
                                            const std::string& secret = kSecret) {
  std::map<std::string, std::string> settings = DeliverySettings("");
  settings["game_analytics_url"] = server.url();
  settings["game_analytics_key"] = kGameKey;
  settings["game_analytics_secret"] = secret;
  return settings;
}

// Keeps the order of the events, so comparing the result checks the order of delivery as well as
// the kinds.
std::vector<std::string> Categories(const std::vector<nlohmann::json>& events) {
  std::vector<std::string> categories;
  for (const nlohmann::json& event : events) categories.push_back(event["category"]);
  return categories;
}

TEST(GameAnalyticsTest, ASessionOpensWithInitThenSendsItsEventsOnTheServicesClock) {
  GameAnalyticsTestServer server(kGameKey, kSecret);
  const std::int64_t ahead = 5000;  // the service's clock runs this far ahead of ours
  server.ServerTs(std::time(nullptr) + ahead);
  // Declared after the server, so it is destroyed first: the session's end is sent on the way out
  // and needs the server still there.
  TestEngine game({.settings = Settings(server)});
  GameAnalytics& client = GameAnalytics::Instance();
  // Together with the reading taken after the last event, this brackets the moments at which the
  // events can have been made.
  const std::int64_t before = std::time(nullptr);
  ASSERT_EQ(client.Initialize(), "");
  client.NewBusinessEvent("USD", 199, "boost", "dynamite_pack", "shop");
  client.NewBusinessEvent("EUR", 99, "money", "small_pile", "shop");
  client.NewAdEvent(AdAction::Show, AdType::Interstitial, "mediation", "level_failed_interstitial");
  client.NewAdEvent(AdAction::FailedShow, AdType::RewardedVideo, "mediation", "double_reward",
                    AdError::NoFill);
  // The type of the last argument decides its meaning: this number arrives as ad_duration, while
  // AdError::NoFill in the call above arrives as ad_fail_show_reason.
  client.NewAdEvent(AdAction::RewardReceived, AdType::RewardedVideo, "mediation", "double_reward",
                    std::int64_t{4250});
  const std::int64_t after = std::time(nullptr);
  // Six is the session's start, two purchases and three ads. The wait is asserted because the
  // checks below index into the list.
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted().size() == 6; }));

  EXPECT_TRUE(server.refusals().empty());
  ASSERT_FALSE(server.requests().empty());
  EXPECT_EQ(server.requests()[0].route, "init");
  const std::vector<nlohmann::json> events = server.accepted();
  EXPECT_EQ(Categories(events),
            (std::vector<std::string>{"user", "business", "business", "ads", "ads", "ads"}));
  for (const nlohmann::json& event : events) {
    EXPECT_EQ(event["session_id"], client.sessionId());
    EXPECT_EQ(event["session_num"], 1);
    EXPECT_EQ(event["user_id"], DeviceUniqueIdentifier());
    // Event times have to be shifted by the service's lead: an event made at our second 100 should
    // carry about 5100. The one second of slack on either side allows for clocks read in whole
    // seconds.
    EXPECT_GE(event["client_ts"].get<std::int64_t>(), before + ahead - 1);
    EXPECT_LE(event["client_ts"].get<std::int64_t>(), after + ahead + 1);
  }
  EXPECT_EQ(events[1]["event_id"], "boost:dynamite_pack");
  EXPECT_EQ(events[1]["amount"], 199);
  EXPECT_EQ(events[1]["currency"], "USD");
  EXPECT_EQ(events[1]["cart_type"], "shop");
  EXPECT_EQ(events[1]["transaction_num"], 1);
  // The transaction number counts purchases across currencies: the EUR purchase is 2 although it
  // is the first in euros.
  EXPECT_EQ(events[2]["transaction_num"], 2);
  // Copies just the ad fields that are present, so the comparisons below fail on an unexpected
  // duration or reason as well as on a missing one.
  const auto ad = [](const nlohmann::json& event) {
    nlohmann::json fields;
    for (const char* field : {"ad_action", "ad_type", "ad_sdk_name", "ad_placement", "ad_duration",
                              "ad_fail_show_reason"})
      if (event.contains(field)) fields[field] = event[field];
    return fields;
  };
  EXPECT_EQ(ad(events[3]), (nlohmann::json{{"ad_action", "show"},
                                           {"ad_type", "interstitial"},
                                           {"ad_sdk_name", "mediation"},
                                           {"ad_placement", "level_failed_interstitial"}}));
  EXPECT_EQ(ad(events[4]), (nlohmann::json{{"ad_action", "failed_show"},
                                           {"ad_type", "rewarded_video"},
                                           {"ad_sdk_name", "mediation"},
                                           {"ad_placement", "double_reward"},
                                           {"ad_fail_show_reason", "no_fill"}}));
  EXPECT_EQ(ad(events[5]), (nlohmann::json{{"ad_action", "reward_received"},
                                           {"ad_type", "rewarded_video"},
                                           {"ad_sdk_name", "mediation"},
                                           {"ad_placement", "double_reward"},
                                           {"ad_duration", 4250}}));
}

// The session's end goes out on the way out; the next session counts on from it.
TEST(GameAnalyticsTest, TheSessionEndsWithItsLengthAndTheNextOneCountsOn) {
  GameAnalyticsTestServer server(kGameKey, kSecret);
  // Outlives both engines, so the second one finds what the first one stored.
  TempDir data;
  std::string firstSession;
  {
    TestEngine game({.dataDir = data.path(), .settings = Settings(server)});
    ASSERT_EQ(GameAnalytics::Instance().Initialize(), "");
    firstSession = GameAnalytics::Instance().sessionId();
  }
  // No frames run between the engine's destruction and this check, so the end must have been
  // delivered before the destructor returned.
  ASSERT_EQ(server.accepted("session_end").size(), 1u);
  const nlohmann::json end = server.accepted("session_end")[0];
  EXPECT_EQ(end["session_id"], firstSession);
  // Zero is a valid length here, as the session can be over within the same second.
  EXPECT_GE(end["length"].get<std::int64_t>(), 0);

  TestEngine game({.dataDir = data.path(), .settings = Settings(server)});
  GameAnalytics& client = GameAnalytics::Instance();
  ASSERT_EQ(client.Initialize(), "");
  EXPECT_EQ(client.sessionNumber(), 2);
  EXPECT_NE(client.sessionId(), firstSession);
  // Two starts are needed, one from each session; the next line reads the second.
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted("user").size() == 2; }));
  EXPECT_EQ(server.accepted("user")[1]["session_num"], 2);
}

// A wrong secret is refused at init; the events wait, and a session with the right one
// delivers them all. The secret itself never reaches the log.
TEST(GameAnalyticsTest, ARefusedSignatureKeepsTheEventsForASessionThatSignsRight) {
  GameAnalyticsTestServer server(kGameKey, kSecret);
  TempDir data;
  // As long as the right secret and made of the same kind of digits, so the refusal comes from the
  // signature and not from the secret's form.
  const std::string wrong = "0123456789abcdef0123456789abcdef01234567";
  {
    TestEngine game({.dataDir = data.path(), .settings = Settings(server, wrong)});
    LogCapture log;
    GameAnalytics& client = GameAnalytics::Instance();
    ASSERT_EQ(client.Initialize(), "");
    client.NewBusinessEvent("USD", 199, "boost", "dynamite_pack", "shop");
    // Waits for the logged error and not for the request, because only the error shows that the
    // client has handled the refusal.
    ASSERT_TRUE(RunUntil(game, [&] { return !log.errors().empty(); }));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "GAME ANALYTICS ERROR -> the service refused the game key or the "
                                "secret key (HTTP 401); the events stay queued"});
    // A purchase made after the refusal has to be queued too, though nothing is sent for it.
    client.NewBusinessEvent("USD", 99, "boost", "small_pack", "shop");
    // Gives the client frames in which it could wrongly try again; the request count below would
    // then rise above one.
    game.RunFrames(10);
    EXPECT_EQ(server.requests().size(), 1u) << "one refused init, nothing after it";
    for (const std::string& line : log.lines()) {
      EXPECT_EQ(line.find(wrong), std::string::npos) << line;
      EXPECT_EQ(line.find(kSecret), std::string::npos) << line;
    }
  }
  EXPECT_EQ(server.requests().size(), 1u) << "nor on the way out";
  EXPECT_EQ(QueuedEvents(data.path() / kGameAnalyticsQueueFile).size(), 4u)
      << "start, two purchases and the end wait";

  TestEngine game({.dataDir = data.path(), .settings = Settings(server)});
  ASSERT_EQ(GameAnalytics::Instance().Initialize(), "");
  // Five is the four events left in the queue and the new session's own start. The older ones come
  // first, so the first session's end precedes the second start.
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted().size() == 5; }));
  EXPECT_EQ(Categories(server.accepted()),
            (std::vector<std::string>{"user", "business", "business", "session_end", "user"}));
  EXPECT_TRUE(server.refusals().empty());
}

// A service that says it collects nothing now gets nothing more in that session; the events
// wait for the next session's init.
TEST(GameAnalyticsTest, ADisabledGameSendsNothingMoreThatSession) {
  GameAnalyticsTestServer server(kGameKey, kSecret);
  server.Enabled(false);
  TempDir data;
  {
    TestEngine game({.dataDir = data.path(), .settings = Settings(server)});
    LogCapture log;
    GameAnalytics& client = GameAnalytics::Instance();
    ASSERT_EQ(client.Initialize(), "");
    ASSERT_TRUE(RunUntil(game, [&] { return !log.errors().empty(); }));
    EXPECT_EQ(log.errors(), std::vector<std::string>{
                                "GAME ANALYTICS ERROR -> the service collects no events for this "
                                "game now; they stay queued for the next session"});
    // Recorded after the service has said no, this ad must still reach the queue; it turns up
    // among the deliveries of the next session.
    client.NewAdEvent(AdAction::Show, AdType::Banner, "mediation", "banner");
    game.RunFrames(10);
  }
  // Checked after the engine is gone, so it also proves that the session's end wasn't sent on the
  // way out.
  ASSERT_EQ(server.requests().size(), 1u);
  EXPECT_EQ(server.requests()[0].route, "init");

  server.Enabled(true);
  TestEngine game({.dataDir = data.path(), .settings = Settings(server)});
  ASSERT_EQ(GameAnalytics::Instance().Initialize(), "");
  // Four is the first session's start, ad and end, followed by the new session's start.
  ASSERT_TRUE(RunUntil(game, [&] { return server.accepted().size() == 4; }));
  // The second request is again an init: a new session asks the service afresh before it sends
  // what was left waiting.
  EXPECT_EQ(server.requests()[1].route, "init");
  EXPECT_EQ(Categories(server.accepted()),
            (std::vector<std::string>{"user", "ads", "session_end", "user"}));
}

TEST(GameAnalyticsTest, WithoutItsKeyOrSecretNothingIsSent) {
  GameAnalyticsTestServer server(kGameKey, kSecret);
  // Either setting alone isn't enough, so each is left out in turn while the other stays.
  for (const char* missing : {"game_analytics_key", "game_analytics_secret"}) {
    SCOPED_TRACE(missing);
    std::map<std::string, std::string> settings = Settings(server);
    settings.erase(missing);
    TestEngine game({.settings = settings});
    GameAnalytics& client = GameAnalytics::Instance();
    // A missing key or secret is not an error for the caller: the session opens and events are
    // queued as usual.
    ASSERT_EQ(client.Initialize(), "");
    client.NewBusinessEvent("USD", 1, "boost", "pack", "shop");
    game.RunFrames(30);
    EXPECT_TRUE(server.requests().empty());
    // Two events, the session's start and the purchase. The count is the same in both rounds, so
    // neither engine sees the other's queue.
    EXPECT_EQ(QueuedEvents(game.dataDir() / kGameAnalyticsQueueFile).size(), 2u);
  }
}

// Without a session, each call logs an error under its own name and drops the event; the queue
// file stays empty.
TEST(GameAnalyticsTest, EventsBeforeInitializeAreRefused) {
  TestEngine game;
  LogCapture log;
  GameAnalytics::Instance().NewAdEvent(AdAction::Show, AdType::Banner, "mediation", "banner");
  GameAnalytics::Instance().NewBusinessEvent("USD", 1, "boost", "pack", "shop");
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{
                "GAME ANALYTICS ERROR -> NewAdEvent() -> the client is not initialised",
                "GAME ANALYTICS ERROR -> NewBusinessEvent() -> the client is not initialised"}));
  EXPECT_TRUE(QueuedEvents(game.dataDir() / kGameAnalyticsQueueFile).empty());
}

// With frames of 0.25 s, the timer runs for two frames, is paused for four and runs for one more:
// 500 + 250 = 750 ms. Were the time scale of 0.5 applied, the result would be 375.
TEST(KeyedTimersTest, CountUnscaledTimeAndLeavePausesOut) {
  TestEngine game({.frameSeconds = 0.25});
  Time::timeScale(0.5f);
  KeyedTimers timers;
  timers.Start("placement");
  timers.Start("other");
  game.RunFrames(2);  // 0.5 s
  timers.Pause("placement");
  // The second Pause, like the second Resume below, must change nothing; the expected 750 ms holds
  // only if repeated calls have no effect.
  timers.Pause("placement");
  game.RunFrames(4);  // 1 s paused
  timers.Resume("placement");
  timers.Resume("placement");
  game.RunFrames(1);
  EXPECT_EQ(timers.Stop("placement"), 750);
  EXPECT_FALSE(timers.Contains("placement"));
  EXPECT_EQ(timers.Stop("placement"), 0) << "a stopped timer is gone";
  // This timer has been running for seven frames, 1750 ms. Had the second Start been ignored, the
  // next frame would bring it to 2000 and not 250.
  timers.Start("other");
  game.RunFrames(1);
  EXPECT_EQ(timers.Stop("other"), 250) << "starting again starts from zero";
}

}  // namespace
}  // namespace engine::testing
