/*
 * Feeds events to the rule checkers of two analytics services and compares the text they return
 * with the rule that should break. Each table starts from an event the checker accepts;
 * ExpectRules proves that first, then copies it for each row, applies the row's change and calls
 * the checker again. Since the unchanged event passes, a complaint can only come from the change.
 * The checkers take the JSON together with its serialized text, so the text is made anew after
 * each change.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/analytics/EventProperties.h"
#include "engine/analytics/GameAnalyticsRules.h"
#include "engine/analytics/ProductAnalyticsRules.h"

namespace engine {
namespace {

// One change to an event that the service takes, and the start of the rule it then breaks
// (empty when it still takes it).
struct RuleCase {
  const char* label;
  // Edits its own copy of the valid event in place. It may touch several fields, as the row that
  // trades the device id for a user id does.
  std::function<void(nlohmann::json&)> change;
  std::string broken;
};

// The checker comes in as a function so that both services share this loop. A row's expected text
// is a prefix: many rows give just the field and a colon, which leaves the wording after it free,
// while a few pin more of the message.
void ExpectRules(const nlohmann::json& valid,
                 const std::function<std::string(const nlohmann::json&, std::string_view)>& rules,
                 const std::vector<RuleCase>& cases) {
  // If the valid event were refused, the rows would prove nothing, so this fatal assertion leaves
  // the function before the loop. It returns from here only; the calling test goes on.
  ASSERT_EQ(rules(valid, DumpJson(valid)), "");
  for (const RuleCase& c : cases) {
    // A fresh copy for each row keeps one row's change from leaking into the next.
    nlohmann::json event = valid;
    c.change(event);
    // The text has to be dumped after the change: the row with a megabyte of text is refused for
    // its size, which the old text wouldn't show.
    const std::string broken = rules(event, DumpJson(event));
    // Any string starts with an empty prefix, so a row that expects acceptance needs the exact
    // comparison; starts_with would let every complaint through.
    if (c.broken.empty())
      EXPECT_EQ(broken, "") << c.label;
    else
      EXPECT_TRUE(broken.starts_with(c.broken)) << c.label << ": " << broken;
  }
}

// Adds the annotations to the category and fields that the caller gives. update() overwrites keys
// already present, so another value for one of these has to be set afterwards, as the rows do.
nlohmann::json GameAnalyticsAnnotations(nlohmann::json event) {
  event.update({{"v", 2},
                {"user_id", "3f9c0a1b2c3d4e5f60718293a4b5c6d7"},
                {"client_ts", 1766445000},
                {"sdk_version", "rest api v2"},
                {"os_version", "linux 12"},
                {"manufacturer", "unknown"},
                {"device", "unknown"},
                {"platform", "linux"},
                {"session_id", "8d41e2c0-a7b9-4f3e-9c1d-2b3a4c5d6e7f"},
                {"session_num", 3},
                {"build", "1.0.0"}});
  return event;
}

// The count is of repetitions, not bytes: a two-byte letter repeated 64 times is 64 characters in
// 128 bytes.
std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// The closure owns its value but keeps only the pointer to the field name, so pass a string
// literal. Assigning through operator[] also adds a missing field, which is how rows bring in
// optional ones such as cart_type.
const auto set = [](const char* field, nlohmann::json value) {
  return [field, value](nlohmann::json& event) { event[field] = value; };
};
const auto erase = [](const char* field) {
  return [field](nlohmann::json& event) { event.erase(field); };
};

// Several rows sit on the edge of a limit: a build of 32 characters passes and one of 33 doesn't.
// The time has to be a number of seconds, so 999999999 is too small and 1766445000123 too large.
// The os_version needs the platform's name before at most three numbers.
TEST(GameAnalyticsRulesTest, TheDefaultAnnotationsFollowTheServicesRules) {
  ExpectRules(GameAnalyticsAnnotations({{"category", "user"}}), GameAnalyticsRuleBroken,
              {
                  {"another version", set("v", 1), "v: expected 2, got 1"},
                  {"no user", erase("user_id"), "user_id:"},
                  {"milliseconds for seconds", set("client_ts", 1766445000123), "client_ts:"},
                  {"a time of nine digits", set("client_ts", 999999999), "client_ts:"},
                  {"a time as text", set("client_ts", "1766445000"), "client_ts:"},
                  {"another sdk", set("sdk_version", "unity 7.3"), "sdk_version:"},
                  {"the kernel's release alone", set("os_version", "6.1.0"), "os_version:"},
                  {"another platform's name", set("os_version", "android 12"), "os_version:"},
                  {"four parts", set("os_version", "linux 1.2.3.4"), "os_version:"},
                  {"a point release", set("os_version", "linux 22.04"), ""},
                  {"a session id in capitals",
                   set("session_id", "8D41E2C0-A7B9-4F3E-9C1D-2B3A4C5D6E7F"), "session_id:"},
                  {"a session id without dashes",
                   set("session_id", "8d41e2c0a7b94f3e9c1d2b3a4c5d6e7f"), "session_id:"},
                  {"session zero", set("session_num", 0), "session_num:"},
                  {"a build of 33 characters", set("build", std::string(33, 'b')), "build:"},
                  {"a build of 32 characters", set("build", std::string(32, 'b')), ""},
                  {"an unknown category", set("category", "progression2"), "category:"},
                  {"no manufacturer", erase("manufacturer"), "manufacturer:"},
              });
  // A value that isn't an object has no field to blame, so the complaint names the event as a
  // whole.
  EXPECT_TRUE(GameAnalyticsRuleBroken(nlohmann::json::array(), "[]").starts_with("the event:"));
}

// Lengths are counted in characters: 64 two-byte letters pass although they take 128 bytes, and 65
// plain letters fail. The duration has to be a whole number, so 5000 passes and 4.25 doesn't.
TEST(GameAnalyticsRulesTest, AdEventsUseOnlyTheDocumentedActionsTypesAndPlacements) {
  ExpectRules(
      GameAnalyticsAnnotations({{"category", "ads"},
                                {"ad_action", "show"},
                                {"ad_type", "rewarded_video"},
                                {"ad_sdk_name", "house"},
                                {"ad_placement", "double_reward"}}),
      GameAnalyticsRuleBroken,
      {
          {"a load request", set("ad_action", "request"),
           "ad_action: expected one of \"clicked\", \"show\", \"failed_show\", "
           "\"reward_received\", got \"request\""},
          {"a load", set("ad_action", "loaded"), "ad_action:"},
          {"no placement", set("ad_placement", ""), "ad_placement:"},
          {"a placement of 65 characters", set("ad_placement", std::string(65, 'p')),
           "ad_placement:"},
          {"a placement of 64 characters in two-byte letters",
           set("ad_placement", Repeated("\xc3\xa9", 64)), ""},
          {"an sdk name with an underscore", set("ad_sdk_name", "house_ads"), "ad_sdk_name:"},
          {"an sdk name in capitals", set("ad_sdk_name", "House"), "ad_sdk_name:"},
          {"an unknown type", set("ad_type", "rewarded"), "ad_type:"},
          {"a duration in milliseconds", set("ad_duration", 5000), ""},
          {"a duration in seconds", set("ad_duration", 4.25), "ad_duration:"},
          {"a reason on a show", set("ad_fail_show_reason", "no_fill"),
           "ad_fail_show_reason: expected only with"},
          {"a first ad", set("ad_first", true), ""},
          {"a first ad as a number", set("ad_first", 1), "ad_first:"},
      });
  // A failure reason is taken only with failed_show, so checking its value needs a second valid
  // event. On the show event above, "busy" could match the same prefix through the rule about the
  // action instead.
  ExpectRules(GameAnalyticsAnnotations({{"category", "ads"},
                                        {"ad_action", "failed_show"},
                                        {"ad_type", "interstitial"},
                                        {"ad_sdk_name", "house"},
                                        {"ad_placement", "level_failed_interstitial"},
                                        {"ad_fail_show_reason", "no_fill"}}),
              GameAnalyticsRuleBroken,
              {{"an unknown reason", set("ad_fail_show_reason", "busy"), "ad_fail_show_reason:"}});
}

// The amount is a whole number, so 199 passes and 1.99 fails. The event id is two parts joined by
// a colon; spaces, brackets and exclamation marks are allowed in them, a slash isn't. The cart
// type may be left out, but once present it can't be empty.
TEST(GameAnalyticsRulesTest, BusinessEventsFollowTheServicesRules) {
  ExpectRules(
      GameAnalyticsAnnotations({{"category", "business"},
                                {"currency", "USD"},
                                {"amount", 199},
                                {"event_id", "boost:dynamite_pack"},
                                {"transaction_num", 1}}),
      GameAnalyticsRuleBroken,
      {
          {"a currency in lower case", set("currency", "usd"), "currency:"},
          {"a currency of four letters", set("currency", "USDT"), "currency:"},
          {"an amount in dollars", set("amount", 1.99), "amount:"},
          {"an id without its item type", set("event_id", "dynamite_pack"), "event_id:"},
          {"an id part of 65 characters", set("event_id", "boost:" + std::string(65, 'x')),
           "event_id:"},
          {"an id with a slash", set("event_id", "boost:pack/2"), "event_id:"},
          {"an id with spaces and marks", set("event_id", "boost (big):pack!"), ""},
          {"no transaction number", erase("transaction_num"), "transaction_num:"},
          {"a cart type", set("cart_type", "shop"), ""},
          {"an empty cart type", set("cart_type", ""), "cart_type:"},
          {"a cart type of 33 characters", set("cart_type", std::string(33, 'c')), "cart_type:"},
      });
}

TEST(GameAnalyticsRulesTest, SessionEndsHaveTheirLength) {
  ExpectRules(GameAnalyticsAnnotations({{"category", "session_end"}, {"length", 12}}),
              GameAnalyticsRuleBroken,
              {{"no length", erase("length"), "length:"},
               {"a negative length", set("length", -1), "length:"}});
}

// A device id or a user id is enough, so complaints about either share one prefix. A session id of
// -1 stands for no session and passes, while -2 is refused. The megabyte row puts 1,000,000 bytes
// into one property, so the serialized event is over the limit whatever else it holds.
TEST(ProductAnalyticsRulesTest, EventsFollowTheServicesRules) {
  const nlohmann::json valid = {{"event_type", "level_started"},
                                {"event_properties", {{"level_id", "1_2"}}},
                                {"device_id", "3f9c0a1b2c3d4e5f60718293a4b5c6d7"},
                                {"time", 1766445000123},
                                {"session_id", 1766445000120},
                                {"insert_id", "8d41e2c0a7b94f3e9c1d2b3a4c5d6e7f"},
                                {"platform", "Linux"},
                                {"os_name", "linux"},
                                {"os_version", "12"},
                                {"app_version", "1.0.0"}};
  nlohmann::json manyProperties = nlohmann::json::object();
  // The inclusive bound makes 1,001 members, p0 to p1000, which is one more than the limit.
  for (int i = 0; i <= 1000; ++i) manyProperties["p" + std::to_string(i)] = i;
  ExpectRules(
      valid, ProductAnalyticsRuleBroken,
      {
          {"no event type", erase("event_type"), "event_type:"},
          {"an empty event type", set("event_type", ""), "event_type:"},
          {"a device id of four characters", set("device_id", "abcd"), "device_id or user_id:"},
          {"no device but a user",
           [](nlohmann::json& e) {
             // The user id has to come in with the same change: without it the event is refused,
             // as the row after this one shows.
             e.erase("device_id");
             e["user_id"] = "player-1";
           },
           ""},
          {"neither", erase("device_id"), "device_id or user_id:"},
          {"a time as text", set("time", "1766445000123"), "time:"},
          {"no session", set("session_id", -1), ""},
          {"a session before none", set("session_id", -2), "session_id:"},
          {"an insert id as a number", set("insert_id", 42), "insert_id:"},
          {"properties as a list", set("event_properties", nlohmann::json::array()),
           "event_properties:"},
          {"1,001 properties", set("event_properties", manyProperties),
           "event_properties: expected an object of at most 1000 members"},
          {"a megabyte of one property",
           set("event_properties", {{"text", std::string(1'000'000, 'x')}}),
           "the event: expected less than 1 MB"},
          {"an os version as a number", set("os_version", 12), "os_version:"},
      });
}

}  // namespace
}  // namespace engine
