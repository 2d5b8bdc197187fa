/*
 * Registers a notification channel on the first enable, then schedules reminders that each name a
 * random villain. The channel is registered first because both reminders are sent to it by its id.
 */
#include "game/services/Android_Notifications.h"

#include <chrono>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "engine/platform/LocalNotifications.h"

namespace game {
namespace {

constexpr const char* kChannelId = "mainChannel";

engine::NotificationChannel MainChannel() {
  // Android fixes a channel's lights and vibration when it is first created, so editing them here
  // does not change installs that already have this id.
  return {.id = kChannelId,
          .name = "Default Channel",
          .description = "Generic notifications",
          .importance = engine::NotificationImportance::Default,
          .canBypassDnd = false,
          .canShowBadge = false,
          .enableLights = false,
          .enableVibration = false,
          .vibrationPattern = {},
          .lockScreenVisibility = engine::LockScreenVisibility::Private};
}

engine::LocalNotifications& Notifications() {
  return engine::Engine::Current().Service<engine::LocalNotifications>();
}

}  // namespace

void Android_Notifications::OnEnable() {
  if (std::exchange(enabledBefore_, true)) return;
  Notifications().RegisterNotificationChannel(MainChannel());
  // A reminder naming nobody would read "New contract! " and stop there: better none at all.
  if (villains.empty()) {
    engine::Log::Error("ANDROID NOTIFICATIONS ERROR -> NO VILLAINS SET, NO REMINDERS SCHEDULED");
    return;
  }
  ScheduleNotification(1);
  ScheduleNotification(3);
}

void Android_Notifications::ScheduleNotification(int days) {
  engine::LocalNotifications& notifications = Notifications();
  engine::Notification notification;
  notification.title = "Korvandel";
  // Needs a non-empty list, which OnEnable has checked. Range must leave out its upper bound:
  // three villains give indexes 0 to 2.
  notification.text =
      "New contract! " + villains[engine::Random::Range(0, static_cast<int>(villains.size()))];
  // Counted from the moment of scheduling in 24-hour days, so 3 means 72 hours later.
  notification.fireTime = notifications.Now() + std::chrono::days(days);
  notifications.SendNotification(notification, kChannelId);
}

void Android_Notifications::Reflect(engine::TypeBuilder<Android_Notifications>& type) {
  type.Field("villains", &Android_Notifications::villains);
}

namespace {
const engine::ComponentRegistration<Android_Notifications> registration{"Android_Notifications"};
}

}  // namespace game
