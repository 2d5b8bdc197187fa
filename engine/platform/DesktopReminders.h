#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/LocalNotificationsRecords.h"

namespace engine {

// Hands reminders to the player's desktop so they appear even when the game is closed: each
// becomes a transient systemd user timer (`systemd-run --user --on-calendar`) that runs
// `notify-send` at the fire time. Only where a session bus, `systemd-run` and `notify-send`
// are all there; elsewhere the game shows the reminder itself at its next start.
//
// Timers are named after the install (its notifications file) and the notification's
// identifier, so two installs never touch each other's and the game can ask the desktop which
// of its reminders it still holds: a logout ends transient timers.
class DesktopReminders {
 public:
  explicit DesktopReminders(const std::filesystem::path& notificationsFile);

  // Whether reminders can be handed over in this session at all.
  bool Available() const;
  // Asks the desktop to show `notification` at its fire time; true once it accepted.
  bool Schedule(int id, const Notification& notification, NotificationImportance importance);
  // The identifiers of this install's reminders whose timers are still waiting; nothing when
  // the desktop could not be asked.
  std::optional<std::set<int>> Waiting() const;

  // The timer's unit name for the notification `id`.
  std::string UnitName(int id) const;
  // The command that creates the timer; `notifySend` is the notifier's full path, since the
  // desktop's manager runs it with its own PATH.
  std::vector<std::string> ScheduleCommand(int id, const Notification& notification,
                                           NotificationImportance importance,
                                           const std::string& notifySend) const;

 private:
  std::string unitPrefix_;  // "korvandel-reminder-<install>-"
};

}  // namespace engine
