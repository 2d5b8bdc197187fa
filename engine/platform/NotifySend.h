#pragma once

#include <string>
#include <vector>

#include "engine/platform/LocalNotificationsRecords.h"

namespace engine {

// Whether a desktop session bus is there for a notification server to listen on.
bool SessionBusRunning();

// The `notify-send` call that puts one notification on the desktop, `program` first. The
// texts travel as arguments of their own after "--", so a title that starts with a dash is
// still a title and shell syntax stays text.
std::vector<std::string> NotifySendCommand(std::string program, const Notification& notification,
                                           NotificationImportance importance);

}  // namespace engine
