/*
 * Plants one systemd timer per reminder and reads the timer list back to learn which are left. The
 * prefix made in the constructor ties the two together: UnitName appends the identifier to it and
 * Waiting strips it off again. It is the only state kept here, as the desktop holds the timers.
 * Schedule and Waiting block while their command runs, up to the timeout.
 */
#include "engine/platform/DesktopReminders.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <sstream>

#include "engine/platform/ChildProcess.h"
#include "engine/platform/NotifySend.h"

namespace engine {
namespace {

// The desktop's manager answers in milliseconds; a hung one must not hold the game up long.
constexpr std::chrono::milliseconds kDesktopTimeout{3000};

// A short, stable name for an install, from its file's full path (FNV-1a: unit names need a
// fingerprint, not a secret).
std::string InstallFingerprint(const std::filesystem::path& file) {
  std::uint64_t hash = 14695981039346656037ull;
  // Normalising makes "a/../b" and "b" hash alike, so the timers are found again however the path
  // was spelled.
  for (const unsigned char c : std::filesystem::absolute(file).lexically_normal().string()) {
    hash ^= c;
    // Unsigned overflow wraps modulo 2^64, which the hash relies on.
    hash *= 1099511628211ull;
  }
  // Sixteen hex digits, padded with zeros, and the terminator.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// "2026-03-02 12:00:00 UTC": an absolute instant whatever the desktop's time zone.
std::string CalendarTime(NotificationTime time) {
  // The count is used as seconds since the Unix epoch, so NotificationTime must tick in whole
  // seconds.
  const std::time_t seconds = time.time_since_epoch().count();
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return text;
}

}  // namespace

DesktopReminders::DesktopReminders(const std::filesystem::path& notificationsFile)
    : unitPrefix_("korvandel-reminder-" + InstallFingerprint(notificationsFile) + "-") {}

bool DesktopReminders::Available() const {
  return SessionBusRunning() && !FindOnPath("systemd-run").empty() &&
         !FindOnPath("notify-send").empty();
}

std::string DesktopReminders::UnitName(int id) const {
  return unitPrefix_ + std::to_string(id);
}

std::vector<std::string> DesktopReminders::ScheduleCommand(int id, const Notification& notification,
                                                           NotificationImportance importance,
                                                           const std::string& notifySend) const {
  // Each element reaches the program as one argument, so spaces and quotes need no escaping.
  // "--collect" unloads the unit even after a failure, which frees its name; AccuracySec narrows
  // systemd's default slack of a minute; "--" ends systemd-run's own options before the notifier's
  // command.
  std::vector<std::string> command = {"systemd-run",
                                      "--user",
                                      "--quiet",
                                      "--collect",
                                      "--unit=" + UnitName(id),
                                      "--description=Korvandel reminder",
                                      "--on-calendar=" + CalendarTime(notification.fireTime),
                                      "--timer-property=AccuracySec=1s",
                                      "--"};
  const std::vector<std::string> notify = NotifySendCommand(notifySend, notification, importance);
  command.insert(command.end(), notify.begin(), notify.end());
  return command;
}

bool DesktopReminders::Schedule(int id, const Notification& notification,
                                NotificationImportance importance) {
  // Success means the timer was set, not that the reminder was shown. systemd-run refuses a unit
  // name still in use, so a second call for a waiting identifier returns false.
  const std::optional<ChildResult> result = RunChild(
      ScheduleCommand(id, notification, importance, FindOnPath("notify-send")), kDesktopTimeout);
  return result && result->exitCode == 0;
}

std::optional<std::set<int>> DesktopReminders::Waiting() const {
  const std::optional<ChildResult> listed =
      RunChild({"systemctl", "--user", "list-timers", "--plain", "--no-legend", "--no-pager",
                unitPrefix_ + "*"},
               kDesktopTimeout);
  // A failed query must stay distinct from an empty set, which means that no timer is waiting.
  if (!listed || listed->exitCode != 0) return std::nullopt;
  std::set<int> waiting;
  std::istringstream words(listed->output);
  // Splitting on blanks also yields dates and the service each timer starts; the prefix and suffix
  // tests leave only timer names.
  for (std::string word; words >> word;) {
    constexpr std::string_view kTimer = ".timer";
    if (!word.starts_with(unitPrefix_) || !word.ends_with(kTimer)) continue;
    const char* first = word.data() + unitPrefix_.size();
    const char* last = word.data() + word.size() - kTimer.size();
    int id = 0;
    const auto [end, error] = std::from_chars(first, last, id);
    // The number must fill the whole gap: "7.timer" after the prefix gives 7, while "7x.timer" is
    // passed over.
    if (error == std::errc() && end == last) waiting.insert(id);
  }
  return waiting;
}

}  // namespace engine
