#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/platform/DesktopReminders.h"
#include "engine/platform/LocalNotificationsPresenter.h"
#include "engine/platform/LocalNotificationsRecords.h"
#include "engine/platform/LocalNotificationsStore.h"

namespace engine {

// The device's local notification service: channels, and notifications scheduled for a
// calendar time that wait in the data directory until it comes, also across restarts. Due
// ones are shown (see LocalNotificationsPresenter) and then dropped, or moved on by their
// repeat interval; the check runs at most once a second of real time.
//
// Where the desktop allows it, each one-shot notification is also handed to the desktop
// (DesktopReminders), which then shows it instead of the game, so it appears while the game
// is closed and is never shown twice. At the first use in a run the game asks which of its
// reminders the desktop still holds and hands over again the ones it lost.
//
// Fire times follow the calendar, not the game's clock: the wall clock can be replaced, so a
// test can fix "now".
class LocalNotifications final : public EngineService {
 public:
  using WallClock = std::function<std::chrono::system_clock::time_point()>;

  // Opens the store in the current engine's data directory.
  LocalNotifications();

  void UseWallClock(WallClock clock);
  // The wall clock's time, to the second.
  NotificationTime Now() const;

  void RegisterNotificationChannel(const NotificationChannel& channel);
  std::optional<NotificationChannel> GetNotificationChannel(std::string_view id);
  // The new notification's identifier, or -1 (with an error line) when the channel was never
  // registered or the notification could not be stored.
  int SendNotification(const Notification& notification, std::string_view channelId);
  // Earliest first.
  std::vector<PendingNotification> PendingNotifications();

  void OnPhase(FramePhase phase) override;

 private:
  void ShowDue();
  // Once a run, before the first send or check, so the test's wall clock is already in place.
  void HandOverToDesktop();
  void HandOver(int id, const Notification& notification, std::string_view channelId);

  WallClock wallClock_;
  LocalNotificationsStore store_;
  LocalNotificationsPresenter presenter_;
  DesktopReminders desktop_;
  bool handedOver_ = false;
  std::optional<double> lastCheck_;  // real seconds since the engine started
};

}  // namespace engine
