#include "engine/platform/LocalNotifications.h"

#include <set>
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
    : EngineService({FramePhase::Render}, ServiceOrder::Notifications),
      wallClock_([] { return std::chrono::system_clock::now(); }),
      store_(Engine::Current().config().dataDir / kLocalNotificationsFile),
      desktop_(Engine::Current().config().dataDir / kLocalNotificationsFile) {}

void LocalNotifications::UseWallClock(WallClock clock) {
  wallClock_ = std::move(clock);
}

NotificationTime LocalNotifications::Now() const {
  return std::chrono::floor<std::chrono::seconds>(wallClock_());
}

void LocalNotifications::RegisterNotificationChannel(const NotificationChannel& channel) {
  // The game registers its channels at every launch; one stored as it is costs the file no
  // write, and a file not written in a run is not synced to disk either.
  if (store_.FindChannel(channel.id) == channel) return;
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
  HandOverToDesktop();
  const std::optional<int> id = store_.Add(channelId, notification);
  if (!id) return -1;
  if (desktop_.Available()) HandOver(*id, notification, channelId);
  return *id;
}

std::vector<PendingNotification> LocalNotifications::PendingNotifications() {
  return store_.Pending();
}

void LocalNotifications::OnPhase(FramePhase /*phase*/) {
  const double now = Engine::Current().time().unscaledTime;
  if (lastCheck_ && !Reached(now, *lastCheck_ + kCheckPeriodSeconds)) return;
  lastCheck_ = now;
  HandOverToDesktop();
  ShowDue();
}

void LocalNotifications::ShowDue() {
  const NotificationTime now = Now();
  for (const PendingNotification& due : store_.DueBy(now)) {
    if (due.onDesktop) {
      store_.Remove(due.id);
      continue;
    }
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

void LocalNotifications::HandOverToDesktop() {
  if (std::exchange(handedOver_, true) || !desktop_.Available()) return;
  const std::optional<std::set<int>> waiting = desktop_.Waiting();
  if (!waiting) return;
  for (const PendingNotification& pending : store_.Pending()) {
    // One that came due while the game was closed was shown by the desktop's timer, if it
    // had one; otherwise the game shows it now.
    if (pending.notification.fireTime <= Now()) continue;
    if (waiting->contains(pending.id)) {
      if (!pending.onDesktop) store_.MarkOnDesktop(pending.id, true);
      continue;
    }
    // Lost by the desktop (a logout ends its timers) or never handed over.
    if (pending.onDesktop) store_.MarkOnDesktop(pending.id, false);
    HandOver(pending.id, pending.notification, pending.channelId);
  }
}

// Repeating notifications stay with the game: the desktop's timer would show them once.
void LocalNotifications::HandOver(int id, const Notification& notification,
                                  std::string_view channelId) {
  if (notification.repeatInterval > std::chrono::seconds::zero() || notification.fireTime <= Now())
    return;
  const std::optional<NotificationChannel> channel = store_.FindChannel(channelId);
  if (desktop_.Schedule(id, notification,
                        channel ? channel->importance : NotificationImportance::Default))
    store_.MarkOnDesktop(id, true);
}

}  // namespace engine
