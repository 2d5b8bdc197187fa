/*
 * Checks the analytics tracker that the boot scene carries: when it initialises, how it counts
 * sessions in the save store, and what each of its operations queues or logs. CreateTracker sets
 * the fields on an inactive object and then activates it, which initialises the client and sends
 * the session events at once unless manual initialisation is asked for. Tests therefore read the
 * queue length after creating a tracker and compare it with the length after an operation.
 * Failures are checked through captured log lines, and the last test loads the real boot scene
 * instead.
 */
#include <gtest/gtest.h>

#include "engine/analytics/DeviceIdentity.h"
#include "engine/analytics/ProductAnalytics.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/store/StoreService.h"
#include "game/flow/Saves.h"
#include "game/services/AmplitudeTracker.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/game/services/SessionEvents.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::testing::LogCapture;
using engine::testing::QueuedEvents;
using engine::testing::TestEngine;
using testing::ExpectFirstSession;
using testing::GameEvents;
using Type = AmplitudeTracker::UserPropertyType;

// The one line that each operation writes when it is called before initialisation.
constexpr const char* kNotInitialized = "AMPLITUDE ERROR -> AMPLITUDE IS NOT INITIALIZED";

// A tracker whose fields are set before it wakes, as the scene would set them.
AmplitudeTracker& CreateTracker(bool manualInitialization = false,
                                std::string apiKey = "tracker-key") {
  engine::GameObject& holder = engine::GameObject::Create("AmplitudeTracker");
  // Adding the component to an active object would wake it before its key and its manual flag are
  // set.
  holder.SetActive(false);
  AmplitudeTracker& tracker = holder.AddComponent<AmplitudeTracker>();
  tracker.APIKey = std::move(apiKey);
  tracker.manualInitialization = manualInitialization;
  // Waking happens here, inside the call. Callers can check Initialized() straight after creation
  // without running a frame, and any log capture must already be in place.
  holder.SetActive(true);
  return tracker;
}

// Reads the queue file itself, which also holds the "$identify" entries that user property changes
// produce.
std::vector<nlohmann::json> Queued(const TestEngine& game) {
  return QueuedEvents(game.dataDir() / engine::kProductAnalyticsQueueFile);
}

// nullopt means that no count was ever saved, which differs from a saved zero.
std::optional<engine::StoredValue> StoredSessionCount() {
  return engine::CurrentSaveStore().Find(Saves::SESSION_COUNT_SAVEKEY);
}

TEST(AmplitudeTrackerTest, CountsSessionsAcrossTwoStartsOnAFreshInstall) {
  engine::testing::TempDir data;
  {
    TestEngine game({.dataDir = data.path()});
    AmplitudeTracker& tracker = CreateTracker();
    EXPECT_TRUE(tracker.Initialized());
    ExpectFirstSession(GameEvents(game));
    EXPECT_EQ(StoredSessionCount(), engine::StoredValue(1));
  }
  {
    TestEngine game({.dataDir = data.path()});
    // Must be read before CreateTracker, since creating the tracker already queues this run's
    // session event.
    const std::size_t firstRunEvents = Queued(game).size();
    CreateTracker();
    const std::vector<nlohmann::json> events = GameEvents(game, firstRunEvents);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event_type"], "session_start");
    // As the count is sent before it is advanced, the second session reports 1 and leaves 2 in the
    // store.
    EXPECT_EQ(events[0]["event_properties"]["session_count"], 1);
    EXPECT_EQ(StoredSessionCount(), engine::StoredValue(2));
  }
}

TEST(AmplitudeTrackerTest, WithoutInitialisationEveryOperationWritesOneLineAndSendsNothing) {
  TestEngine game;
  AmplitudeTracker& tracker = CreateTracker(/*manualInitialization=*/true);
  // Each entry pairs a name, used only in failure messages, with a call on the same uninitialised
  // tracker.
  const std::vector<std::pair<std::string, std::function<void()>>> operations = {
      {"LogCustomEvent",
       [&] {
         tracker.LogCustomEvent("level_started", {{"level_id", "1_1"}});
       }},
      {"LogLevelEvents", [&] { tracker.LogLevelEvents("level_started", 3, "level_id"); }},
      {"SetCustomUserProperties", [&] { tracker.SetCustomUserProperties(Type::Set, "a", "b"); }},
      {"ChangeAmplitudeLoggingState", [&] { tracker.ChangeAmplitudeLoggingState(true); }},
      {"GetSessionData",
       [&] {
         const AmplitudeTracker::SessionData data = tracker.GetSessionData();
         // Without a client session the data comes back as zero and an empty string, besides the
         // logged line.
         EXPECT_EQ(data.sessionID, 0);
         EXPECT_EQ(data.deviceID, "");
       }},
  };
  for (const auto& [name, operation] : operations) {
    // A new capture for each operation keeps its line apart from the others, so one missing or
    // doubled line is pinned to its name.
    LogCapture log;
    operation();
    EXPECT_EQ(log.lines(), std::vector<std::string>{kNotInitialized}) << name;
  }
  EXPECT_FALSE(tracker.Initialized());
  EXPECT_TRUE(Queued(game).empty());
  EXPECT_EQ(StoredSessionCount(), std::nullopt) << "the counter is neither read nor advanced";

  // Manual initialisation still works after the refused calls, and only now is the session
  // counted, as number 1.
  tracker.InitializeAmplitude();
  EXPECT_TRUE(tracker.Initialized());
  EXPECT_EQ(StoredSessionCount(), engine::StoredValue(1));
}

TEST(AmplitudeTrackerTest, AFailedInitialisationIsReportedAndKeepsTheTrackerDown) {
  TestEngine game;
  // The initialisation fails inside CreateTracker, so the capture has to start before it.
  LogCapture log;
  AmplitudeTracker& tracker = CreateTracker(false, "");
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{
                "AMPLITUDE ERROR -> InitializeAmplitude() -> the project key is empty"});
  EXPECT_FALSE(tracker.Initialized());
  // The client pointer is set even though initialisation failed, so a non-null pointer does not
  // tell that the tracker is up; Initialized() does.
  EXPECT_EQ(tracker.amplitude, &engine::ProductAnalytics::Instance()) << "the client stays known";
  EXPECT_EQ(StoredSessionCount(), std::nullopt);
}

TEST(AmplitudeTrackerTest, LevelEventsNameTheirPropertyByTheLevelType) {
  TestEngine game;
  AmplitudeTracker& tracker = CreateTracker();
  // Session events are already queued by the creation, so the level event is looked for after
  // them.
  const std::size_t before = GameEvents(game).size();
  // The last argument becomes the property's key and the number its value, here {"level_id": 3}.
  tracker.LogLevelEvents("level_started", 3, "level_id");
  const std::vector<nlohmann::json> events = GameEvents(game);
  ASSERT_EQ(events.size(), before + 1);
  EXPECT_EQ(events.back()["event_type"], "level_started");
  EXPECT_EQ(events.back()["event_properties"], nlohmann::json({{"level_id", 3}}));
}

// Each case must end in exactly one of two ways: one "$identify" entry and a silent log, or one
// error line and an unchanged queue.
TEST(AmplitudeTrackerTest, UserPropertiesReachTheClientOrExplainWhyNot) {
  struct Case {
    Type type;
    std::string value;
    std::optional<nlohmann::json> change;  // what the client queues
    std::string error;                     // else the line written
  };
  // Unset takes an empty value and sends "-" in its place, while Set refuses an empty one. Add
  // passes "2" on as a string, not a number. The value 9 lies outside the enumerators and reaches
  // the unknown type error.
  const std::vector<Case> cases = {
      {Type::Set, "gold", nlohmann::json{{"$set", {{"league", "gold"}}}}, ""},
      {Type::SetOnce, "gold", nlohmann::json{{"$setOnce", {{"league", "gold"}}}}, ""},
      {Type::Add, "2", nlohmann::json{{"$add", {{"league", "2"}}}}, ""},
      {Type::Append, "b", nlohmann::json{{"$append", {{"league", "b"}}}}, ""},
      {Type::Unset, "", nlohmann::json{{"$unset", {{"league", "-"}}}}, ""},
      {Type::Set, "", std::nullopt,
       "AMPLITUDE ERROR -> SetCustomUserProperties() -> The propertieValue atribute can't be "
       "empty!"},
      {static_cast<Type>(9), "gold", std::nullopt,
       "AMPLITUDE ERROR -> SetCustomUserProperties() -> The type of UserPropertyType is not "
       "specified"},
  };
  TestEngine game;
  AmplitudeTracker& tracker = CreateTracker();
  for (const Case& c : cases) {
    // Names the type's number in failures, since the cases share their assertions.
    SCOPED_TRACE(static_cast<int>(c.type));
    const std::size_t before = Queued(game).size();
    LogCapture log;
    tracker.SetCustomUserProperties(c.type, "league", c.value);
    const std::vector<nlohmann::json> queued = Queued(game);
    if (c.change) {
      ASSERT_EQ(queued.size(), before + 1);
      EXPECT_EQ(queued.back()["event_type"], "$identify");
      EXPECT_EQ(queued.back()["user_properties"], *c.change);
      EXPECT_TRUE(log.lines().empty());
    } else {
      EXPECT_EQ(queued.size(), before);
      EXPECT_EQ(log.lines(), std::vector<std::string>{c.error});
    }
  }
}

TEST(AmplitudeTrackerTest, SessionDataAndOptingOutGoThroughTheClient) {
  TestEngine game;
  AmplitudeTracker& tracker = CreateTracker();
  const AmplitudeTracker::SessionData data = tracker.GetSessionData();
  EXPECT_EQ(data.sessionID, engine::ProductAnalytics::Instance().sessionId());
  // Zero is what an uninitialised tracker returns, so a non-zero id shows that the session is
  // real.
  EXPECT_NE(data.sessionID, 0);
  EXPECT_EQ(data.deviceID, engine::DeviceUniqueIdentifier());

  const std::size_t before = Queued(game).size();
  // True means opting out: the next event is not queued. False opens the way again for later
  // events.
  tracker.ChangeAmplitudeLoggingState(true);
  tracker.LogCustomEvent("level_started");
  EXPECT_EQ(Queued(game).size(), before);
  tracker.ChangeAmplitudeLoggingState(false);
  tracker.LogCustomEvent("level_completed");
  EXPECT_EQ(Queued(game).back()["event_type"], "level_completed");
}

TEST(AmplitudeTrackerTest, TheBootSceneReportsOneSessionAndKeepsTheTrackerAcrossTheLoad) {
  TestEngine game;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
  // Gives the boot scene time to load the main scene, so the tracker found next has lived through
  // that change.
  game.RunFor(0.3);
  AmplitudeTracker* tracker = engine::FindObjectOfType<AmplitudeTracker>();
  ASSERT_NE(tracker, nullptr) << "kept when the main scene loaded";
  EXPECT_TRUE(tracker->Initialized());
  EXPECT_EQ(&Singleton<AmplitudeTracker>::Instance(), tracker);
  // The whole boot sequence counts as one session, even with a scene load in the middle.
  EXPECT_EQ(StoredSessionCount(), engine::StoredValue(1));
}

}  // namespace
}  // namespace game
