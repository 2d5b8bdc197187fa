/*
 * Checks the component that schedules two reminders at each game start, one and three days ahead,
 * each naming a randomly picked villain. ReminderContent writes a minimal content folder, and
 * StartGame runs one complete start on it with a test calendar in place of the real time. Since
 * every start gets its own engine, only the data directory links one start to the next; tests
 * reuse it to see reminders and the channel persist, and move the calendar between starts to make
 * reminders fall due. The last test uses the game's own content.
 */
#include "game/services/Android_Notifications.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/platform/LocalNotifications.h"
#include "tests/engine/platform/LocalNotificationsTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using engine::LocalNotifications;
using engine::PendingNotification;
using engine::testing::LogCapture;
using engine::testing::TempDir;
using engine::testing::TestCalendar;
using engine::testing::TestEngine;

// A content folder whose only scene holds the reminder component; no "villains" field at all
// when `villains` is nullopt.
class ReminderContent {
 public:
  explicit ReminderContent(const std::optional<std::vector<std::string>>& villains) {
    nlohmann::json component = {{"type", "Android_Notifications"}};
    // nullopt leaves the whole "fields" object out, while an empty vector writes an empty list.
    // The component has to cope with both.
    if (villains) component["fields"] = {{"villains", *villains}};
    // The JSON library turns a braced list into an object only when all its elements are pairs
    // that start with a string. The extra braces around the object and around `component`
    // therefore make one-element arrays.
    const nlohmann::json scene = {
        {"objects",
         {{{"id", "notifications"}, {"name", "Notifications"}, {"components", {component}}}}}};
    // Opening a file stream does not create folders, so "scenes" must exist before the scene is
    // written.
    std::filesystem::create_directories(root_.path() / "scenes");
    // Lists the scene at index 0, the one StartGame loads. The temporary streams close at the end
    // of their statements, so both files are complete when the constructor returns.
    std::ofstream(root_.path() / "build.json") << R"({"scenes": ["scenes/Boot.json"]})";
    std::ofstream(root_.path() / "scenes" / "Boot.json") << scene.dump();
  }
  const std::filesystem::path& root() const { return root_.path(); }

 private:
  TempDir root_;
};

// One start of the game on `dataDir` at the calendar's time: the boot scene loads and its
// objects start.
std::vector<PendingNotification> StartGame(const std::filesystem::path& contentRoot,
                                           const std::filesystem::path& dataDir,
                                           TestCalendar& calendar, std::uint32_t seed = 1) {
  TestEngine game({.contentRoot = contentRoot, .dataDir = dataDir, .seed = seed});
  // The calendar must be attached before the scene loads, or the reminders would not be timed by
  // the test's clock.
  LocalNotifications& notifications = calendar.Attach();
  EXPECT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
  game.Frame();
  // Returned by value, because the engine and its notification service end with this function.
  return notifications.PendingNotifications();
}

// Sets only title, text and time. Comparing whole records against it also proves that the
// component leaves the other fields at their defaults.
engine::Notification Reminder(const std::string& villain, engine::NotificationTime fireTime) {
  engine::Notification reminder;
  reminder.title = "Korvandel";
  reminder.text = "New contract! " + villain;
  reminder.fireTime = fireTime;
  return reminder;
}

// When each reminder fires, in minutes after `start`.
std::vector<long> MinutesAfter(engine::NotificationTime start,
                               const std::vector<PendingNotification>& pending) {
  std::vector<long> minutes;
  for (const PendingNotification& reminder : pending)
    minutes.push_back(
        std::chrono::duration_cast<std::chrono::minutes>(reminder.notification.fireTime - start)
            .count());
  return minutes;
}

TEST(Android_NotificationsTest, OneVillainGivesTwoRemindersOneAndThreeDaysAheadOnTheMainChannel) {
  const ReminderContent content(std::vector<std::string>{"Baron Voss"});
  TempDir data;
  TestCalendar calendar;
  const std::vector<PendingNotification> pending = StartGame(content.root(), data.path(), calendar);
  // Fatal, as the checks below index both reminders.
  ASSERT_EQ(pending.size(), 2u);
  // Every other field of the record stays at its default.
  EXPECT_EQ(pending[0].notification, Reminder("Baron Voss", calendar.Now() + 24h));
  EXPECT_EQ(pending[1].notification, Reminder("Baron Voss", calendar.Now() + 72h));
  EXPECT_EQ(pending[0].channelId, "mainChannel");
  EXPECT_EQ(pending[1].channelId, "mainChannel");
}

TEST(Android_NotificationsTest, RegistersTheMainChannelWithItsSettings) {
  const ReminderContent content(std::vector<std::string>{"Baron Voss"});
  TempDir data;
  TestCalendar calendar;
  StartGame(content.root(), data.path(), calendar);
  // A second engine on the same data, without loading a scene, so the channel it finds must have
  // been saved by the first start.
  TestEngine reopened({.dataDir = data.path()});
  const std::optional<engine::NotificationChannel> channel =
      reopened.engine().Service<LocalNotifications>().GetNotificationChannel("mainChannel");
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->name, "Default Channel");
  EXPECT_EQ(channel->description, "Generic notifications");
  // Compared as a number, which pins the value itself and not just the enumerator's name.
  EXPECT_EQ(static_cast<int>(channel->importance), 3);
  EXPECT_FALSE(channel->canBypassDnd);
  EXPECT_FALSE(channel->canShowBadge);
  EXPECT_FALSE(channel->enableLights);
  EXPECT_FALSE(channel->enableVibration);
  EXPECT_TRUE(channel->vibrationPattern.empty());
  EXPECT_EQ(static_cast<int>(channel->lockScreenVisibility), 0);
}

TEST(Android_NotificationsTest, EveryStartAddsTwoMoreAndKeepsTheEarlierOnes) {
  const ReminderContent content(std::vector<std::string>{"Baron Voss"});
  TempDir data;
  TestCalendar calendar;
  const engine::NotificationTime first = calendar.Now();
  StartGame(content.root(), data.path(), calendar);
  // The second start comes half an hour later, so its reminders can be told from the first ones by
  // their times.
  calendar.now += 30min;
  const std::vector<PendingNotification> pending = StartGame(content.root(), data.path(), calendar);
  // The list is ordered by firing time, not by start: 1440 and 1470 minutes for the one-day
  // reminders, then 4320 and 4350 for the three-day ones.
  EXPECT_EQ(MinutesAfter(first, pending),
            (std::vector<long>{24 * 60, 24 * 60 + 30, 72 * 60, 72 * 60 + 30}));
}

TEST(Android_NotificationsTest, ReEnablingTheComponentSchedulesNothingMore) {
  const ReminderContent content(std::vector<std::string>{"Baron Voss"});
  TempDir data;
  TestCalendar calendar;
  // Built by hand instead of through StartGame, because the component must be reached while the
  // engine is still running.
  TestEngine game({.contentRoot = content.root(), .dataDir = data.path()});
  LocalNotifications& notifications = calendar.Attach();
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
  engine::GameObject& holder = engine::FindObjectOfType<Android_Notifications>()->gameObject();
  // Switching the holder off and on between the load and the first frame must still leave one pair
  // of reminders, not two.
  holder.SetActive(false);
  holder.SetActive(true);
  game.Frame();
  EXPECT_EQ(notifications.PendingNotifications().size(), 2u);
}

// The texts of the reminders one start on a fresh install schedules.
std::vector<std::string> ReminderTexts(const ReminderContent& content, std::uint32_t seed) {
  // A new data directory for each call keeps earlier reminders out, so the seed is all that
  // differs between calls on the same content.
  TempDir data;
  TestCalendar calendar;
  std::vector<std::string> texts;
  for (const PendingNotification& reminder : StartGame(content.root(), data.path(), calendar, seed))
    texts.push_back(reminder.notification.text);
  return texts;
}

TEST(Android_NotificationsTest, EachReminderNamesAVillainDrawnFromTheSeededGenerator) {
  const std::vector<std::string> villains = {"Baron Voss", "Lola Nitro", "Diesel Duke"};
  const ReminderContent content(villains);
  std::set<std::string> named;
  bool remindersEverDiffer = false;
  // Six seeds give twelve picks among three names. The seeds are fixed, so the outcome repeats,
  // but a change in how many random numbers are drawn before the reminders can alter which names
  // appear.
  for (std::uint32_t seed = 1; seed <= 6; ++seed) {
    const std::vector<std::string> texts = ReminderTexts(content, seed);
    ASSERT_EQ(texts.size(), 2u);
    remindersEverDiffer |= texts[0] != texts[1];
    named.insert(texts.begin(), texts.end());
  }
  std::set<std::string> expected;
  for (const std::string& villain : villains) expected.insert("New contract! " + villain);
  // Comparing the sets for equality checks both directions: no name is missing and no other text
  // turns up.
  EXPECT_EQ(named, expected) << "every villain gets picked, and only they";
  EXPECT_TRUE(remindersEverDiffer) << "each reminder draws on its own";
  EXPECT_EQ(ReminderTexts(content, 4), ReminderTexts(content, 4)) << "a seed replays";
}

TEST(Android_NotificationsTest, WithoutVillainsTheChannelIsRegisteredAndNoReminderSent) {
  // The first value has no villain list at all, the second an empty one; both must give the same
  // error and no reminders.
  for (const auto& villains :
       {std::optional<std::vector<std::string>>{}, std::optional(std::vector<std::string>{})}) {
    const ReminderContent content(villains);
    TempDir data;
    TestCalendar calendar;
    LogCapture log;
    EXPECT_TRUE(StartGame(content.root(), data.path(), calendar).empty());
    EXPECT_EQ(log.errors(),
              std::vector<std::string>{
                  "ANDROID NOTIFICATIONS ERROR -> NO VILLAINS SET, NO REMINDERS SCHEDULED"});
    // The channel is looked up after a reopening, which shows that it is registered and saved even
    // when nothing is scheduled.
    TestEngine reopened({.dataDir = data.path()});
    EXPECT_TRUE(
        reopened.engine().Service<LocalNotifications>().GetNotificationChannel("mainChannel"));
  }
}

TEST(Android_NotificationsTest, AReminderThatCameDueWhileTheGameWasClosedIsShownAtTheNextStart) {
  // Clears the session bus address for this test, so that the notification is written to the log,
  // where it can be checked, and not sent to a desktop.
  const engine::testing::ScopedVariable noBus("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
  const ReminderContent content(std::vector<std::string>{"Baron Voss"});
  TempDir data;
  TestCalendar calendar;
  const engine::NotificationTime first = calendar.Now();
  StartGame(content.root(), data.path(), calendar);
  // 25 hours is past the first reminder at 24 but well before the second at 72, so exactly one
  // falls due.
  calendar.now += 25h;
  LogCapture log;
  const std::vector<PendingNotification> pending = StartGame(content.root(), data.path(), calendar);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"NOTIFICATION -> Korvandel: New contract! "
                                                  "Baron Voss"});
  // Counted from the first start: 25 + 24 = 49 and 25 + 72 = 97 are the new pair, and 72 is left
  // from the first. The shown reminder at 24 is gone from the list.
  EXPECT_EQ(MinutesAfter(first, pending), (std::vector<long>{49 * 60, 72 * 60, 97 * 60}))
      << "the first start's later reminder and the two new ones";
}

TEST(Android_NotificationsTest, TheBootSceneSchedulesRemindersNamingItsAuthoredVillains) {
  std::ifstream file(std::filesystem::path(KORVANDEL_CONTENT_DIR) / "scenes" / "Boot.json");
  // The last two arguments make a syntax error throw and let the scene file contain comments.
  const nlohmann::json boot = nlohmann::json::parse(file, nullptr, true, true);
  // Holds complete reminder texts, so the scheduled ones can be looked up directly.
  std::set<std::string> authored;
  for (const nlohmann::json& object : boot["objects"])
    for (const nlohmann::json& component : object["components"])
      if (component["type"] == "Android_Notifications")
        for (const std::string villain : component["fields"]["villains"])
          authored.insert("New contract! " + villain);
  // Guards against a scene whose villain list has been emptied or cut short.
  EXPECT_GE(authored.size(), 5u);

  TempDir data;
  TestCalendar calendar;
  const std::vector<PendingNotification> pending =
      StartGame(KORVANDEL_CONTENT_DIR, data.path(), calendar);
  ASSERT_EQ(pending.size(), 2u);
  // Which villains are picked depends on the seed, so only membership in the authored list is
  // checked.
  for (const PendingNotification& reminder : pending)
    EXPECT_TRUE(authored.contains(reminder.notification.text)) << reminder.notification.text;
}

}  // namespace
}  // namespace game
