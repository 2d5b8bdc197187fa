/*
 * Tests the environment for a session bus address and builds a notification's command line as a
 * list of strings; nothing is run here.
 */
#include "engine/platform/NotifySend.h"

#include <cstdlib>
#include <utility>

namespace engine {

bool SessionBusRunning() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // An address set to the empty string counts as no bus.
  return address != nullptr && *address != '\0';
}

std::vector<std::string> NotifySendCommand(std::string program, const Notification& notification,
                                           NotificationImportance importance) {
  // Importances ordered above Low share normal urgency.
  std::vector<std::string> command = {std::move(program), importance <= NotificationImportance::Low
                                                              ? "--urgency=low"
                                                              : "--urgency=normal"};
  if (!notification.smallIcon.empty()) command.push_back("--icon=" + notification.smallIcon);
  command.insert(command.end(), {"--", notification.title, notification.text});
  return command;
}

}  // namespace engine
