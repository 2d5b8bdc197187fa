#pragma once

#include <sys/types.h>

#include <vector>

#include "engine/platform/LocalNotificationsRecords.h"

namespace engine {

// Puts a notification whose time has come in front of the player: on the desktop's
// notification server when a session bus is running and `notify-send` is on the PATH, else as
// one log line "NOTIFICATION -> <title>: <text>". Never waits for the desktop.
class LocalNotificationsPresenter {
 public:
  LocalNotificationsPresenter() = default;
  ~LocalNotificationsPresenter();
  LocalNotificationsPresenter(const LocalNotificationsPresenter&) = delete;
  LocalNotificationsPresenter& operator=(const LocalNotificationsPresenter&) = delete;

  void Show(const Notification& notification, NotificationImportance importance);

 private:
  bool ShowOnDesktop(const Notification& notification, NotificationImportance importance);
  void CollectFinished();

  // Desktop notifiers not yet seen to end; collected at each show and when the presenter goes,
  // so finished ones do not pile up as zombies.
  std::vector<pid_t> running_;
};

}  // namespace engine
