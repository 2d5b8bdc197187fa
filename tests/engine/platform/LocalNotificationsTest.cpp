/*
 * Checks the notification service from storing to showing: channels and notifications survive a
 * restart, due ones are shown once and removed, and repeating ones move on to their next turn. A
 * hand-turned calendar decides what is due, while running the engine gives the service its chances
 * to look. Environment variables and a script on the PATH decide whether a notification goes to
 * the desktop or to the log. Tests that need a restart close one engine and open another on the
 * same data directory.
 */
#include "engine/platform/LocalNotifications.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "tests/engine/platform/LocalNotificationsTestSupport.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using testing::LogCapture;
using testing::ScopedVariable;
using testing::TempDir;
using testing::TestCalendar;
using testing::TestEngine;

NotificationChannel Channel(std::string id,
                            NotificationImportance importance = NotificationImportance::Default) {
  NotificationChannel channel;
  channel.id = std::move(id);
  channel.name = "Reminders";
  channel.importance = importance;
  return channel;
}

Notification Reminder(std::string text, NotificationTime fireTime) {
  Notification notification;
  notification.title = "Korvandel";
  notification.text = std::move(text);
  notification.fireTime = fireTime;
  return notification;
}

// Reduces the waiting notifications to their texts, keeping the order, so a test can compare both
// at once.
std::vector<std::string> Texts(const std::vector<PendingNotification>& pending) {
  std::vector<std::string> texts;
  for (const PendingNotification& waiting : pending) texts.push_back(waiting.notification.text);
  return texts;
}

// Every setting away from its default, so a setting that is not stored shows up.
NotificationChannel UnusualChannel() {
  return {.id = "loud",
          .name = "Loud Channel",
          .description = "Everything on",
          .importance = NotificationImportance::High,
          .canBypassDnd = true,
          .canShowBadge = true,
          .enableLights = true,
          .enableVibration = true,
          .vibrationPattern = {0, 250, 100, 250},
          .lockScreenVisibility = LockScreenVisibility::Secret};
}

Notification UnusualNotification(NotificationTime fireTime) {
  // The space after \xe9 matters: a hex digit there would be read as part of the escape. The tab,
  // quotes and newline check that texts come back byte for byte.
  return {.title = "Title\twith tab",
          .text = "Caf\xe9 \"quoted\"\nsecond line",  // not even UTF-8
          .fireTime = fireTime,
          .smallIcon = "small",
          .largeIcon = "large",
          .style = NotificationStyle::BigText,
          .number = 7,
          .shouldAutoCancel = true,
          .usesStopwatch = true,
          .group = "group",
          .groupSummary = true,
          .sortKey = "b",
          .intentData = "{\"level\":3}",
          .showTimestamp = true,
          .color = Color{0.25f, 0.5f, 0.75f, 1.0f},
          .repeatInterval = 6h,
          .customTimestamp = fireTime - 1h};
}

TEST(LocalNotificationsTest, ChannelsAndNotificationsSurviveAReopenAsTheyWereStored) {
  TempDir data;
  TestCalendar calendar;
  const NotificationTime now = calendar.Now();
  int unusualId = 0;
  int plainId = 0;
  {
    // The block ends this engine before the next one opens the same directory.
    TestEngine game({.dataDir = data.path()});
    LocalNotifications& notifications = calendar.Attach();
    notifications.RegisterNotificationChannel(UnusualChannel());
    notifications.RegisterNotificationChannel(Channel("plain"));
    // The later one is sent first, so the order expected at the end cannot come from the order of
    // sending.
    unusualId = notifications.SendNotification(UnusualNotification(now + 48h), "loud");
    plainId = notifications.SendNotification(Reminder("plain", now + 24h), "plain");
    EXPECT_NE(unusualId, plainId);
  }
  TestEngine reopened({.dataDir = data.path()});
  // The new engine has its own service, which has to be given the calendar again. The calendar has
  // not moved, so both notifications are still waiting.
  LocalNotifications& notifications = calendar.Attach();
  EXPECT_EQ(notifications.GetNotificationChannel("loud"), UnusualChannel());
  EXPECT_EQ(notifications.GetNotificationChannel("plain"), Channel("plain"));
  EXPECT_EQ(notifications.GetNotificationChannel("missing"), std::nullopt);
  const std::vector<PendingNotification> expected = {
      {plainId, "plain", Reminder("plain", now + 24h)},
      {unusualId, "loud", UnusualNotification(now + 48h)}};
  EXPECT_EQ(notifications.PendingNotifications(), expected) << "earliest first";
}

TEST(LocalNotificationsTest, RegisteringAChannelAgainReplacesItsSettings) {
  TestEngine game;
  LocalNotifications& notifications = game.engine().Service<LocalNotifications>();
  notifications.RegisterNotificationChannel(UnusualChannel());
  // The same identifier with almost everything else at its default, so settings surviving from the
  // first registration would break the equality.
  NotificationChannel quieter = Channel("loud", NotificationImportance::Low);
  notifications.RegisterNotificationChannel(quieter);
  EXPECT_EQ(notifications.GetNotificationChannel("loud"), quieter);
}

// The write-ahead log beside the file, empty until something is written after a reopen.
std::uintmax_t LogBytes(const TempDir& data) {
  std::error_code absent;
  // The overload with an error code does not throw, so a log file that is absent can be counted as
  // 0 bytes.
  const std::uintmax_t bytes = std::filesystem::file_size(
      data.path() / (std::string(kLocalNotificationsFile) + "-wal"), absent);
  return absent ? 0 : bytes;
}

TEST(LocalNotificationsTest, RegisteringAChannelAsStoredWritesNothingAndAChangedOneIsWritten) {
  struct Case {
    const char* name;
    NotificationChannel again;
    bool written;
  };
  // The first case registers exactly what is stored, the second changes it under the same
  // identifier.
  const Case cases[] = {{"as stored", UnusualChannel(), false},
                        {"quieter", Channel("loud", NotificationImportance::Low), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir data;
    {
      TestEngine game({.dataDir = data.path()});
      game.engine().Service<LocalNotifications>().RegisterNotificationChannel(UnusualChannel());
    }
    // The first registration belongs to the engine closed above, so bytes found in the log now
    // come from this engine's work.
    TestEngine reopened({.dataDir = data.path()});
    LocalNotifications& notifications = reopened.engine().Service<LocalNotifications>();
    notifications.RegisterNotificationChannel(c.again);
    EXPECT_EQ(LogBytes(data) > 0, c.written);
    EXPECT_EQ(notifications.GetNotificationChannel("loud"), c.again);
  }
}

TEST(LocalNotificationsTest, SendingOnAnUnregisteredChannelIsRefused) {
  TestEngine game;
  LogCapture log;
  LocalNotifications& notifications = game.engine().Service<LocalNotifications>();
  // -1 stands for a refused send, and the check below makes sure that nothing was stored either.
  EXPECT_EQ(notifications.SendNotification(Reminder("lost", notifications.Now()), "nowhere"), -1);
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{
                "LOCAL NOTIFICATIONS SEND ERROR -> NO CHANNEL nowhere IS REGISTERED"});
  EXPECT_TRUE(notifications.PendingNotifications().empty());
}

// Due notifications are written to the log here: no desktop session bus in the environment.
class DueNotificationsTest : public ::testing::Test {
 protected:
  // Attaching needs a current engine and the calendar, and both are declared before the reference
  // that is set here.
  DueNotificationsTest() : notifications_(calendar_.Attach()) {
    notifications_.RegisterNotificationChannel(Channel("main"));
  }

  // Counts from the calendar's time in whole seconds and returns the identifier the service gave.
  int Send(const std::string& text, std::chrono::seconds fromNow) {
    return notifications_.SendNotification(Reminder(text, calendar_.Now() + fromNow), "main");
  }

  // The order of these members matters: the variable is gone before the engine starts, and the
  // engine and calendar exist before the service is fetched.
  ScopedVariable noBus_{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
  TestEngine game_;
  TestCalendar calendar_;
  LocalNotifications& notifications_;
  LogCapture log_;
};

TEST_F(DueNotificationsTest, AreShownOnceEarliestFirstAndThenRemoved) {
  Send("second", 20s);
  Send("first", 10s);
  const int later = Send("later", 1h);
  // Passes the 10 and 20 second notifications but not the one an hour away.
  calendar_.now += 30s;
  // A little over the second that may lie between two looks, so one is sure to happen.
  game_.RunFor(1.1);
  EXPECT_EQ(log_.lines(), (std::vector<std::string>{"NOTIFICATION -> Korvandel: first",
                                                    "NOTIFICATION -> Korvandel: second"}));
  game_.RunFor(3.0);
  EXPECT_EQ(log_.lines().size(), 2u) << "shown once";
  EXPECT_EQ(Texts(notifications_.PendingNotifications()), std::vector<std::string>{"later"});
  EXPECT_GT(Send("newest", 1h), later) << "identifiers of shown notifications are not reused";
}

TEST_F(DueNotificationsTest, AreLookedForAtMostOnceASecondOfRealTime) {
  Send("soon", 5s);
  // Uses up a look while nothing is due, so the next has to wait its second.
  game_.Frame();
  calendar_.now += 5s;
  game_.RunFor(0.5);
  EXPECT_TRUE(log_.lines().empty());
  // Together with the 0.5 above this makes 1.1 seconds, past the limit, although the notification
  // was due on the calendar all along.
  game_.RunFor(0.6);
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"NOTIFICATION -> Korvandel: soon"});
}

TEST_F(DueNotificationsTest, ARepeatingOneMissedSeveralTimesIsShownOnceAndWaitsForItsNextTurn) {
  Notification hourly = Reminder("hourly", calendar_.Now() + 10s);
  hourly.repeatInterval = 1h;
  notifications_.SendNotification(hourly, "main");
  // The turns at 10s, 1h 10s and 2h 10s have gone by, so one showing covers three. The next turn
  // is at 3h 10s, which is the first fire time plus 3h.
  calendar_.now += 2h + 30min;
  game_.RunFor(1.1);
  EXPECT_EQ(log_.lines(), std::vector<std::string>{"NOTIFICATION -> Korvandel: hourly"});
  const std::vector<PendingNotification> pending = notifications_.PendingNotifications();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].notification.fireTime, hourly.fireTime + 3h);
}

// A stand-in `notify-send` on the PATH that writes the arguments it was given, one a line.
class FakeNotifier {
 public:
  FakeNotifier() {
    const std::filesystem::path script = bin_.path() / "notify-send";
    // The output path is written into the script itself, and `>` replaces the file, so it holds
    // the arguments of the last call.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << arguments_.string() << "'\n";
    chmod(script.c_str(), 0755);
  }
  const std::filesystem::path& directory() const { return bin_.path(); }

  // What it was called with, once every notifier the test started has ended; nullopt when it
  // never ran.
  std::optional<std::vector<std::string>> Arguments() const {
    // The notifier runs as a child process that may outlast the engine, so its file is read once
    // waitpid finds no child left.
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    std::ifstream file(arguments_);
    // The shell creates the file as soon as the script runs, so a missing file means that it never
    // did.
    if (!file) return std::nullopt;
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
  }

 private:
  TempDir bin_;
  // Has to come before arguments_, whose initializer takes its path.
  TempDir output_;
  std::filesystem::path arguments_ = output_.path() / "arguments";
};

struct PresentationCase {
  const char* name;
  bool sessionBus;
  bool notifierOnPath;
  NotificationImportance importance;
  const char* icon;
  // What notify-send was given; nullopt when the log line is expected instead.
  std::optional<std::vector<std::string>> desktopArguments;
};

void PrintTo(const PresentationCase& c, std::ostream* out) {
  *out << c.name;
}

// Shell syntax in the texts must reach the desktop as plain text.
constexpr const char* kTitle = "-u critical; $(touch hacked)";
// Quotes, backticks, a pipe and a variable would each change the text if it went through a shell
// unquoted.
constexpr const char* kText = "it's `here` & \"there\" | $HOME";

class PresentationTest : public ::testing::TestWithParam<PresentationCase> {};

TEST_P(PresentationTest, GoesToTheDesktopWhenItCanElseToTheLog) {
  const PresentationCase& c = GetParam();
  FakeNotifier notifier;
  TempDir emptyBin;
  // The PATH is one of two private directories, so a notifier installed on the machine is never
  // reached.
  const std::filesystem::path bin = c.notifierOnPath ? notifier.directory() : emptyBin.path();
  // Both variables are set before the engine starts and stay set until the notifier's arguments
  // have been read.
  const ScopedVariable path("PATH", bin.string());
  const ScopedVariable bus(
      "DBUS_SESSION_BUS_ADDRESS",
      c.sessionBus ? std::optional<std::string>("unix:path=/nonexistent") : std::nullopt);
  LogCapture log;
  {
    TestEngine game;
    TestCalendar calendar;
    LocalNotifications& notifications = calendar.Attach();
    notifications.RegisterNotificationChannel(Channel("main", c.importance));
    // Due at the moment it is sent, so the single frame below is enough to show it.
    Notification notification = Reminder(kText, calendar.Now());
    notification.title = kTitle;
    notification.smallIcon = c.icon;
    notifications.SendNotification(notification, "main");
    game.Frame();
    // A shown notification leaves the store whichever way it was shown.
    EXPECT_TRUE(notifications.PendingNotifications().empty());
  }
  EXPECT_EQ(notifier.Arguments(), c.desktopArguments);
  // Exactly one of the two ways is expected: a notification on the desktop leaves no log line, and
  // one in the log had no notifier call.
  if (c.desktopArguments) {
    EXPECT_TRUE(log.lines().empty());
  } else {
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"NOTIFICATION -> " + std::string(kTitle) + ": " + kText});
  }
}

// The desktop needs the bus and the notifier together; taking away either sends the notification
// to the log. The channel's importance becomes the urgency, and an icon adds its own argument
// before the "--".
INSTANTIATE_TEST_SUITE_P(
    LocalNotificationsTest, PresentationTest,
    ::testing::Values(
        PresentationCase{"Desktop", true, true, NotificationImportance::Default, "",
                         std::vector<std::string>{"--urgency=normal", "--", kTitle, kText}},
        PresentationCase{
            "DesktopLowWithIcon", true, true, NotificationImportance::Low, "korvandel-car",
            std::vector<std::string>{"--urgency=low", "--icon=korvandel-car", "--", kTitle, kText}},
        PresentationCase{"NoSessionBus", false, true, NotificationImportance::Default, "",
                         std::nullopt},
        PresentationCase{"NoNotifierOnPath", true, false, NotificationImportance::Default, "",
                         std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
