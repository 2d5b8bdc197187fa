#include "engine/platform/LocalNotificationsPresenter.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

bool SessionBusRunning() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address != nullptr && *address != '\0';
}

const char* Urgency(NotificationImportance importance) {
  return importance <= NotificationImportance::Low ? "--urgency=low" : "--urgency=normal";
}

}  // namespace

LocalNotificationsPresenter::~LocalNotificationsPresenter() {
  CollectFinished();
}

void LocalNotificationsPresenter::Show(const Notification& notification,
                                       NotificationImportance importance) {
  CollectFinished();
  if (SessionBusRunning() && ShowOnDesktop(notification, importance)) return;
  Log::Info("NOTIFICATION -> " + notification.title + ": " + notification.text);
}

// The texts travel as arguments of their own, never through a shell, and after "--", so a
// title that starts with a dash is still a title.
bool LocalNotificationsPresenter::ShowOnDesktop(const Notification& notification,
                                                NotificationImportance importance) {
  std::vector<std::string> arguments = {"notify-send", Urgency(importance)};
  if (!notification.smallIcon.empty()) arguments.push_back("--icon=" + notification.smallIcon);
  arguments.insert(arguments.end(), {"--", notification.title, notification.text});

  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv.front(), nullptr, nullptr, argv.data(), environ) != 0) return false;
  running_.push_back(child);
  return true;
}

void LocalNotificationsPresenter::CollectFinished() {
  std::erase_if(running_, [](pid_t child) { return waitpid(child, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
