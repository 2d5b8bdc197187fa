#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

// A moment on the calendar, to the second. Fire times are absolute instants, so a reminder
// due in 24 hours stays 24 hours away across a change of time zone or daylight saving.
using NotificationTime = std::chrono::sys_seconds;

// How insistently a channel's notifications are presented; the numbers are the values the
// service has always stored.
enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

// How much of a notification a locked screen shows.
enum class LockScreenVisibility { Secret = -1, Private = 0, Public = 1 };

enum class NotificationStyle { None = 0, BigText = 2 };

// A category of notifications the player can recognise and mute as a whole. Registering an id
// again replaces its settings.
struct NotificationChannel {
  std::string id;
  std::string name;  // shown to the player
  std::string description;
  NotificationImportance importance = NotificationImportance::Default;
  bool canBypassDnd = false;
  bool canShowBadge = false;
  bool enableLights = false;
  bool enableVibration = false;
  // Alternating off and on durations in milliseconds; empty for none.
  std::vector<std::int64_t> vibrationPattern;
  LockScreenVisibility lockScreenVisibility = LockScreenVisibility::Private;

  friend bool operator==(const NotificationChannel&, const NotificationChannel&) = default;
};

// One notification to show at its fire time. Every field but the title, the text and the fire
// time may stay at its default: no icon of its own, no grouping, shown once.
struct Notification {
  std::string title;
  std::string text;
  NotificationTime fireTime{};
  std::string smallIcon;  // an icon name; empty for the service's own icon
  std::string largeIcon;
  NotificationStyle style = NotificationStyle::None;
  int number = 0;
  bool shouldAutoCancel = false;
  bool usesStopwatch = false;
  std::string group;
  bool groupSummary = false;
  std::string sortKey;
  std::string intentData;  // the game's own data, carried along
  bool showTimestamp = false;
  Color color = Colors::clear;  // fully transparent: the service's own colour
  // Zero: shown once. Otherwise shown again this long after each fire time.
  std::chrono::seconds repeatInterval{0};
  NotificationTime customTimestamp{};  // the epoch: none

  friend bool operator==(const Notification&, const Notification&) = default;
};

// A notification waiting for its fire time, with the identifier the service gave it.
struct PendingNotification {
  int id = 0;
  std::string channelId;
  Notification notification;
  bool onDesktop = false;  // the desktop will show it, so the game must not

  friend bool operator==(const PendingNotification&, const PendingNotification&) = default;
};

}  // namespace engine
