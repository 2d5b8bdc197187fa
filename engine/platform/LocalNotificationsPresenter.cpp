/*
 * Shows a notification by starting notify-send as a child process, and writes a log line when no
 * session bus runs or the child cannot be started.
 */
#include "engine/platform/LocalNotificationsPresenter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/NotifySend.h"

namespace engine {

LocalNotificationsPresenter::~LocalNotificationsPresenter() {
  CollectFinished();
}

void LocalNotificationsPresenter::Show(const Notification& notification,
                                       NotificationImportance importance) {
  CollectFinished();
  if (SessionBusRunning() && ShowOnDesktop(notification, importance)) return;
  Log::Info("NOTIFICATION -> " + notification.title + ": " + notification.text);
}

bool LocalNotificationsPresenter::ShowOnDesktop(const Notification& notification,
                                                NotificationImportance importance) {
  std::vector<std::string> arguments = NotifySendCommand("notify-send", notification, importance);
  std::vector<char*> argv;
  // The pointers lead into the strings of arguments, which must stay unchanged until the spawn
  // returns.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  running_.push_back(child);
  return true;
}

void LocalNotificationsPresenter::CollectFinished() {
  // WNOHANG makes waitpid return 0 for a child still running, which stays listed; its pid or an
  // error drops it.
  std::erase_if(running_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
