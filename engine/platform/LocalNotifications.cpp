#include "engine/platform/LocalNotifications.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/store/StoreLog.h"

namespace engine {
namespace {

constexpr double kCheckPeriodSeconds = 1.0;

// A repeating notification missed while the game was closed is shown once, then waits for
// its next repetition after `now`.
NotificationTime NextFireTime(NotificationTime fired, std::chrono::seconds interval,
                              NotificationTime now) {
  return fired + interval * ((now - fired) / interval + 1);
}

}  // namespace

LocalNotifications::LocalNotifications()
    : EngineService({FramePhase::Render}),
      wallClock_([] { return std::chrono::system_clock::now(); }),
      store_(Engine::Current().config().dataDir / kLocalNotificationsFile) {}

void LocalNotifications::UseWallClock(WallClock clock) {
  wallClock_ = std::move(clock);
}

NotificationTime LocalNotifications::Now() const {
  return std::chrono::floor<std::chrono::seconds>(wallClock_());
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  store_.SaveChannel(channel);
}

std::optional<NotificationChannel> LocalNotifications::GetNotificationChannel(std::string_view id) {
  return store_.FindChannel(id);
}

int LocalNotifications::SendNotification(const Notification& notification,
                                         std::string_view channelId) {
  if (!store_.FindChannel(channelId)) {
    LogStoreError("LOCAL NOTIFICATIONS", "SEND", "NO CHANNEL ", channelId, " IS REGISTERED");
    return -1;
  }
  return store_.Add(channelId, notification).value_or(-1);
}

std::vector<PendingNotification> LocalNotifications::PendingNotifications() {
  return store_.Pending();
}

void LocalNotifications::OnPhase(FramePhase /*phase*/) {
  const double now = Engine::Current().time().unscaledTime;
  if (lastCheck_ && !Reached(now, *lastCheck_ + kCheckPeriodSeconds)) return;
  lastCheck_ = now;
  ShowDue();
}

void LocalNotifications::ShowDue() {
  const NotificationTime now = Now();
  for (const PendingNotification& due : store_.DueBy(now)) {
    const std::optional<NotificationChannel> channel = store_.FindChannel(due.channelId);
    presenter_.Show(due.notification,
                    channel ? channel->importance : NotificationImportance::Default);
    const std::chrono::seconds repeat = due.notification.repeatInterval;
    if (repeat > std::chrono::seconds::zero())
      store_.Reschedule(due.id, NextFireTime(due.notification.fireTime, repeat, now));
    else
      store_.Remove(due.id);
  }
}

}  // namespace engine
