/*
 * Prints the pending notifications of a data directory as tab-separated lines. The store is read
 * only when its file may exist, and a store without entries ends in the same message as no store.
 * Times are turned into local ISO 8601 and texts are escaped, so tabs and line ends in the output
 * are the list's own.
 */
#include "app/NotificationList.h"

#include <array>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LocalNotificationsStore.h"
#include "engine/store/SqliteDatabase.h"

namespace korvandel {
namespace {

std::string LocalIso8601(engine::NotificationTime time) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  // localtime_r need not read the time zone settings itself, so they are loaded first.
  tzset();
  std::tm local{};
  localtime_r(&seconds, &local);
  std::array<char, 32> dateAndTime{};
  const std::size_t length =
      std::strftime(dateAndTime.data(), dateAndTime.size(), "%Y-%m-%dT%H:%M:%S%z", &local);
  // %z gives +hhmm; ISO 8601 wants +hh:mm.
  std::string text(dateAndTime.data(), length);
  // "+0200" becomes "+02:00": the colon goes in before the last two digits. A length of 0,
  // strftime's answer when the text does not fit, is left alone.
  if (length >= 5) text.insert(length - 2, ":");
  return text;
}

// Keeps one notification on one line whatever its texts hold.
std::string OneLine(std::string_view text) {
  std::string line;
  for (const char c : text) {
    switch (c) {
      case '\t':
        line += "\\t";
        break;
      case '\n':
        line += "\\n";
        break;
      case '\r':
        line += "\\r";
        break;
      // Doubled, so that a typed backslash and t can be told from an escaped tab.
      case '\\':
        line += "\\\\";
        break;
      default:
        line += c;
    }
  }
  return line;
}

}  // namespace

void PrintNotificationList(const std::filesystem::path& dataDir, std::ostream& out) {
  const std::filesystem::path file = dataDir / engine::kLocalNotificationsFile;
  std::vector<engine::PendingNotification> pending;
  if (engine::StoreFileMayExist(file)) pending = engine::LocalNotificationsStore(file).Pending();
  if (pending.empty()) {
    out << "no pending notifications\n";
    return;
  }
  for (const engine::PendingNotification& waiting : pending) {
    const engine::Notification& notification = waiting.notification;
    out << waiting.id << '\t' << LocalIso8601(notification.fireTime) << '\t'
        << OneLine(waiting.channelId) << '\t' << OneLine(notification.title) << '\t'
        << OneLine(notification.text) << '\n';
  }
}

}  // namespace korvandel
