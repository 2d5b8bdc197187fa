#include "engine/platform/LocalNotificationsPresenter.h"

#include "engine/core/Log.h"

namespace engine {

LocalNotificationsPresenter::~LocalNotificationsPresenter() = default;

// A page has no notification server of its own while it is open, and none at all once it is
// closed: the notification is its one log line, in the page's console.
void LocalNotificationsPresenter::Show(const Notification& notification,
                                       NotificationImportance /*importance*/) {
  Log::Info("NOTIFICATION -> " + notification.title + ": " + notification.text);
}

}  // namespace engine
