#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/LocalNotificationsRecords.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteStatement.h"

namespace engine {

// The file inside the data directory that keeps channels and scheduled notifications.
inline constexpr const char* kLocalNotificationsFile = "notifications.db";

// The channels and the scheduled notifications of one install, in one SQLite file, so that
// reminders outlive the game. Every change is committed before it returns; failures are
// logged and answered with nothing, never thrown.
class LocalNotificationsStore {
 public:
  // Opens the file, or creates it and its folders.
  explicit LocalNotificationsStore(const std::filesystem::path& file);
  LocalNotificationsStore(const LocalNotificationsStore&) = delete;
  LocalNotificationsStore& operator=(const LocalNotificationsStore&) = delete;

  void SaveChannel(const NotificationChannel& channel);
  std::optional<NotificationChannel> FindChannel(std::string_view id);

  // The identifier of the stored notification; identifiers are never handed out twice.
  std::optional<int> Add(std::string_view channelId, const Notification& notification);
  // Notifications due at or before `now`, earliest first (ties by identifier).
  std::vector<PendingNotification> DueBy(NotificationTime now);
  std::vector<PendingNotification> Pending();
  void Remove(int id);
  void Reschedule(int id, NotificationTime fireTime);
  // Records whether the desktop holds the notification `id` (see DesktopReminders).
  void MarkOnDesktop(int id, bool onDesktop);

 private:
  SqliteDatabase database_;
  SqliteStatement saveChannel_;
  SqliteStatement findChannel_;
  SqliteStatement add_;
  SqliteStatement dueBy_;
  SqliteStatement remove_;
  SqliteStatement reschedule_;
  SqliteStatement markOnDesktop_;
  SqliteStatement forgetOnDesktop_;
};

}  // namespace engine
