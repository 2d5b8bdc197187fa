/*
 * Checks how a reminder is handed to the desktop's timers and who shows it when it comes due, the
 * desktop or the game. Shell scripts on a private PATH take the place of the desktop's programs
 * and leave files that the tests read back. A run starts an engine on a data directory, may send a
 * reminder, moves the calendar and counts what the game itself showed. A second run on the same
 * directory and calendar plays a restart, with the stored reminder carried over on disk.
 */
#include "engine/platform/DesktopReminders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "engine/platform/LocalNotifications.h"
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

// Stand-ins for the desktop's programs, alone on the PATH: `systemd-run` writes each call's
// arguments (one a line, then "--end--") and answers with the code the test set;
// `systemctl` prints the timer listing the test set; `notify-send` counts the notifications
// the game put on the desktop itself.
class FakeDesktop {
 public:
  // The defaults describe a desktop where everything works, so a case names just the part it takes
  // away.
  struct Programs {
    bool sessionBus = true;
    bool systemdRun = true;
    bool notifySend = true;
  };

  // PATH holds nothing but the scripts' directory, so the scripts call cat by its full path and
  // otherwise rely on what the shell has built in. Both answers start as success with an empty
  // timer listing.
  explicit FakeDesktop(Programs programs)
      : path_("PATH", bin_.path().string()),
        bus_("DBUS_SESSION_BUS_ADDRESS", programs.sessionBus
                                             ? std::optional<std::string>("unix:path=/nonexistent")
                                             : std::nullopt) {
    // Leaving a script out is how a program is missing: nothing else on the PATH could answer to
    // its name.
    if (programs.systemdRun)
      Script("systemd-run", "printf '%s\\n' \"$@\" >> " + File("calls") + "\necho --end-- >> " +
                                File("calls") + "\nexit $(/bin/cat " + File("run-exit") + ")");
    Script("systemctl",
           "/bin/cat " + File("listing") + "\nexit $(/bin/cat " + File("list-exit") + ")");
    if (programs.notifySend) Script("notify-send", "echo shown >> " + File("shown"));
    AnswerScheduling(0);
    ListTimers("", 0);
  }

  void AnswerScheduling(int exitCode) { Write("run-exit", std::to_string(exitCode)); }
  // Each call replaces the earlier listing and exit code, so the next `systemctl` call sees just
  // the latest pair.
  void ListTimers(const std::string& listing, int exitCode = 0) {
    Write("listing", listing);
    Write("list-exit", std::to_string(exitCode));
  }

  // Each `systemd-run` call's arguments.
  std::vector<std::vector<std::string>> Calls() const {
    // Starts with one open list, and each end mark opens another, so one empty list is left over
    // at the end. For example a, end, b, end gives [a], [b], [] and the last is dropped. Without a
    // file no line is read and the result is empty.
    std::vector<std::vector<std::string>> calls(1);
    std::ifstream file(File("calls"));
    for (std::string line; std::getline(file, line);) {
      if (line == "--end--")
        calls.emplace_back();
      else
        calls.back().push_back(line);
    }
    calls.pop_back();
    return calls;
  }
  // Once every notifier the game started has ended.
  int ShownByTheGame() const {
    // Reaps children until waitpid reports that none is left, so their lines are in the file
    // before it is counted. It blocks for as long as a child is still running.
    while (waitpid(-1, nullptr, 0) > 0) {
    }
    std::ifstream file(File("shown"));
    int count = 0;
    for (std::string line; std::getline(file, line);) ++count;
    return count;
  }
  std::string NotifySendPath() const { return (bin_.path() / "notify-send").string(); }

 private:
  std::string File(const std::string& name) const { return (state_.path() / name).string(); }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(File(name)) << text;
  }
  void Script(const std::string& name, const std::string& body) {
    const std::filesystem::path script = bin_.path() / name;
    std::ofstream(script) << "#!/bin/sh\n" << body << "\n";
    // Without the execute bit the script could not be started from the PATH.
    chmod(script.c_str(), 0755);
  }

  // Declared before path_, which is built from it. Members are destroyed in reverse, so the old
  // PATH is back before this directory goes.
  TempDir bin_;
  TempDir state_;
  ScopedVariable path_;
  ScopedVariable bus_;
};

Notification Reminder(NotificationTime fireTime) {
  Notification notification;
  // The leading dash would be read as an option, and the $( ) would run a command if a shell ever
  // saw it.
  notification.title = "-u critical; $(touch hacked)";
  notification.text = "New contract! Baron Voss";
  notification.fireTime = fireTime;
  return notification;
}

// One run of the game on `data`: sends a reminder a day ahead when asked, then lets the
// calendar move on by `later` and checks what is due.
struct GameRun {
  // Held by reference, so a second Play finds the reminders the first one stored and goes on from
  // the calendar time it left.
  const TempDir& data;
  TestCalendar& calendar;

  // Who showed what came due, in this run: the game's own log lines and desktop calls.
  int Play(bool sendReminder, std::chrono::hours later, const FakeDesktop& desktop) {
    LogCapture log;
    TestEngine game({.dataDir = data.path()});
    LocalNotifications& notifications = calendar.Attach();
    NotificationChannel channel;
    channel.id = "main";
    notifications.RegisterNotificationChannel(channel);
    // The scripts' file keeps growing over the runs, so the earlier count is taken off: 1 before
    // and 2 after means this run showed 1.
    const int shownBefore = desktop.ShownByTheGame();
    if (sendReminder) notifications.SendNotification(Reminder(calendar.Now() + 24h), "main");
    // One frame runs before the calendar moves. The 1.1 seconds after the move are longer than the
    // second between two looks for due reminders.
    game.Frame();
    calendar.now += later;
    game.RunFor(1.1);
    // Any log line counts as showing, so an unexpected message also upsets the expected number.
    return static_cast<int>(log.lines().size()) + desktop.ShownByTheGame() - shownBefore;
  }
};

TEST(DesktopRemindersTest, AReminderBecomesAUserTimerThatRunsTheNotifierWithTheTextsAsArguments) {
  FakeDesktop desktop({});
  TempDir data;
  TestCalendar calendar;
  GameRun run{data, calendar};
  run.Play(true, 0h, desktop);

  // The name depends on the file's path, so a separate object on the same path arrives at the name
  // the game used. The 1 is the identifier of the first reminder sent.
  const std::string unit = DesktopReminders(data.path() / kLocalNotificationsFile).UnitName(1);
  EXPECT_TRUE(std::regex_match(unit, std::regex("korvandel-reminder-[0-9a-f]{16}-1"))) << unit;
  EXPECT_NE(unit, DesktopReminders(TempDir().path() / kLocalNotificationsFile).UnitName(1))
      << "another install's timers have other names";
  // The calendar starts at 2026-03-01 12:00 UTC and the reminder is 24 hours ahead, which gives
  // the date below. The first bare "--" ends the options of `systemd-run`, the second those of
  // `notify-send`, so a title starting with "-u" stays text.
  const std::vector<std::vector<std::string>> expected = {
      {"--user", "--quiet", "--collect", "--unit=" + unit, "--description=Korvandel reminder",
       "--on-calendar=2026-03-02 12:00:00 UTC", "--timer-property=AccuracySec=1s", "--",
       desktop.NotifySendPath(), "--urgency=normal", "--", "-u critical; $(touch hacked)",
       "New contract! Baron Voss"}};
  EXPECT_EQ(desktop.Calls(), expected);
}

struct HandOverCase {
  const char* name;
  FakeDesktop::Programs programs;
  int schedulingExit;
  std::size_t expectedCalls;
  int expectedShownByTheGame;  // when it came due with the game running
};

// GoogleTest finds this by the argument's namespace and prints the case's name instead of its
// bytes.
void PrintTo(const HandOverCase& c, std::ostream* out) {
  *out << c.name;
}

class HandOverTest : public ::testing::TestWithParam<HandOverCase> {};

TEST_P(HandOverTest, TheDesktopOrElseTheGameShowsTheReminderExactlyOnce) {
  const HandOverCase& c = GetParam();
  FakeDesktop desktop(c.programs);
  desktop.AnswerScheduling(c.schedulingExit);
  TempDir data;
  TestCalendar calendar;
  GameRun run{data, calendar};
  // 25 hours pass the reminder's 24, so a reminder the desktop did not take falls due in this same
  // run.
  EXPECT_EQ(run.Play(true, 25h, desktop), c.expectedShownByTheGame);
  EXPECT_EQ(desktop.Calls().size(), c.expectedCalls);
}

// A refusal still costs one call, after which the game shows the reminder itself. With the bus,
// the scheduler or the notifier missing no call is made at all, and the game shows it too.
INSTANTIATE_TEST_SUITE_P(
    DesktopRemindersTest, HandOverTest,
    ::testing::Values(HandOverCase{"DesktopAccepts", {}, 0, 1, 0},
                      HandOverCase{"DesktopRefuses", {}, 1, 1, 1},
                      HandOverCase{"NoSessionBus", {.sessionBus = false}, 0, 0, 1},
                      HandOverCase{"NoSystemdRun", {.systemdRun = false}, 0, 0, 1},
                      HandOverCase{"NoNotifier", {.notifySend = false}, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second start of the game, after the first handed its reminder to the desktop.
struct RestartCase {
  const char* name;
  bool listedAsWaiting;
  int listingExit;
  int schedulingExit;
  // Counted from the first run: 1h leaves the reminder 23 hours ahead, 25h puts it an hour in the
  // past.
  std::chrono::hours untilSecondStart;
  std::size_t expectedCallsAtSecondStart;
  int expectedShownByTheGame;  // in the second run, through the fire time
};

void PrintTo(const RestartCase& c, std::ostream* out) {
  *out << c.name;
}

class RestartTest : public ::testing::TestWithParam<RestartCase> {};

TEST_P(RestartTest, AReminderTheDesktopLostIsHandedOverAgainOrShownByTheGame) {
  const RestartCase& c = GetParam();
  FakeDesktop desktop({});
  TempDir data;
  TestCalendar calendar;
  GameRun run{data, calendar};
  run.Play(true, 0h, desktop);
  ASSERT_EQ(desktop.Calls().size(), 1u);

  const std::string unit = DesktopReminders(data.path() / kLocalNotificationsFile).UnitName(1);
  // The row has the layout of a systemd timer listing, and the unit name in it is what ties it to
  // the stored reminder.
  desktop.ListTimers(c.listedAsWaiting ? "Mon 2026-03-02 12:00:00 UTC 23h left n/a n/a " + unit +
                                             ".timer " + unit + ".service\n"
                                       : "",
                     c.listingExit);
  desktop.AnswerScheduling(c.schedulingExit);
  calendar.now += c.untilSecondStart;
  EXPECT_EQ(run.Play(false, 25h, desktop), c.expectedShownByTheGame);
  // The first run's own call is still in the file and is taken off.
  EXPECT_EQ(desktop.Calls().size() - 1, c.expectedCallsAtSecondStart);
}

// A successful listing without the timer leads to a new hand-over, and if that is refused the game
// shows the reminder. A listing that fails proves nothing lost, so the reminder is neither sent
// again nor shown. One whose time passed while the game was closed is not shown a second time.
INSTANTIATE_TEST_SUITE_P(
    DesktopRemindersTest, RestartTest,
    ::testing::Values(RestartCase{"StillWaiting", true, 0, 0, 1h, 0, 0},
                      RestartCase{"LostAndHandedOverAgain", false, 0, 0, 1h, 1, 0},
                      RestartCase{"LostAndRefused", false, 0, 1, 1h, 1, 1},
                      RestartCase{"DesktopDoesNotAnswer", false, 1, 0, 1h, 0, 0},
                      RestartCase{"CameDueWhileClosed", false, 0, 0, 25h, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
