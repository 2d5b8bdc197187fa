/*
 * Keeps notification channels and scheduled notifications in SQLite through a fixed set of
 * prepared statements. The VisitSettings overloads are the one list of stored fields: the SQL text
 * is built from them, and BindSettings and ReadSettings walk them again to move values in and out,
 * so column names and positions agree. BindValue and ReadValue convert one field each, chosen by
 * its type. The public methods bind the leading columns by hand, leave the rest to those helpers,
 * and turn a failed step into a log line.
 */
#include "engine/platform/LocalNotificationsStore.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <type_traits>

#include "engine/core/NumberChars.h"
#include "engine/store/StoreLog.h"

namespace engine {
namespace {

constexpr std::string_view kService = "LOCAL NOTIFICATIONS";

// Ignoring const lets one VisitSettings serve both directions: binding visits a const record,
// reading fills a mutable one.
template <typename Held, typename Record>
concept RecordOf = std::is_same_v<std::remove_const_t<Held>, Record>;

// Every setting of a record has a column of the same name. They are listed once, here, and
// the table, the statements, the writing and the reading all follow this order.
template <RecordOf<NotificationChannel> ChannelRecord, typename Visit>
void VisitSettings(ChannelRecord& channel, Visit&& visit) {
  visit("name", channel.name);
  visit("description", channel.description);
  visit("importance", channel.importance);
  visit("canBypassDnd", channel.canBypassDnd);
  visit("canShowBadge", channel.canShowBadge);
  visit("enableLights", channel.enableLights);
  visit("enableVibration", channel.enableVibration);
  visit("vibrationPattern", channel.vibrationPattern);
  visit("lockScreenVisibility", channel.lockScreenVisibility);
}

// The fire time is left out on purpose. It has its own column, fire_time, which the queries filter
// and sort by, and is bound and read by hand.
template <RecordOf<Notification> NotificationRecord, typename Visit>
void VisitSettings(NotificationRecord& notification, Visit&& visit) {
  visit("title", notification.title);
  visit("text", notification.text);
  visit("smallIcon", notification.smallIcon);
  visit("largeIcon", notification.largeIcon);
  visit("style", notification.style);
  visit("number", notification.number);
  visit("shouldAutoCancel", notification.shouldAutoCancel);
  visit("usesStopwatch", notification.usesStopwatch);
  visit("group", notification.group);
  visit("groupSummary", notification.groupSummary);
  visit("sortKey", notification.sortKey);
  visit("intentData", notification.intentData);
  visit("showTimestamp", notification.showTimestamp);
  visit("color", notification.color);
  visit("repeatInterval", notification.repeatInterval);
  visit("customTimestamp", notification.customTimestamp);
}

// Quoted, since some setting names ("group") are SQL words.
template <typename Record>
std::vector<std::string> SettingColumns() {
  std::vector<std::string> columns;
  // A default record is enough, because only the names passed to the visitor are used.
  Record record;
  VisitSettings(record,
                [&](const char* name, auto&) { columns.push_back('"' + std::string(name) + '"'); });
  return columns;
}

// "a, b, c" from the given leading columns and the record's settings.
template <typename Record>
std::string ColumnList(std::initializer_list<std::string_view> leading) {
  std::string list;
  for (std::string_view column : leading) list += std::string(column) + ", ";
  for (const std::string& column : SettingColumns<Record>()) list += column + ", ";
  // Each column was added with a trailing ", ", so the last two characters are cut off. There must
  // be at least one column, which the settings guarantee.
  return list.substr(0, list.size() - 2);
}

// "?1, ?2, ..." for `count` parameters.
std::string Parameters(std::size_t count) {
  std::string list;
  // A count of 3 gives "?1, ?2, ?3"; numbering starts at 1, as SQLite's parameters do.
  for (std::size_t i = 1; i <= count; ++i) list += (i > 1 ? ", ?" : "?") + std::to_string(i);
  return list;
}

// The setting columns carry no type, so SQLite keeps each value as it was bound, integer or text.
// IF NOT EXISTS leaves existing tables as they are, so a setting added to the lists above does not
// add a column to an existing file. AUTOINCREMENT keeps the identifiers of deleted rows from being
// given out again, and the trigger clears a reminder's mark along with its notification.
std::string Schema() {
  return "CREATE TABLE IF NOT EXISTS channels(id TEXT PRIMARY KEY, " +
         ColumnList<NotificationChannel>({}) +
         ");"
         "CREATE TABLE IF NOT EXISTS notifications(id INTEGER PRIMARY KEY AUTOINCREMENT, "
         "channel TEXT NOT NULL, fire_time INTEGER NOT NULL, " +
         ColumnList<Notification>({}) +
         ");"
         "CREATE INDEX IF NOT EXISTS notifications_by_fire_time ON notifications(fire_time, id);"
         // A table of its own rather than a column, so files written before it still open.
         "CREATE TABLE IF NOT EXISTS desktop_reminders(notification INTEGER PRIMARY KEY);"
         "CREATE TRIGGER IF NOT EXISTS forget_desktop_reminder AFTER DELETE ON notifications "
         "BEGIN DELETE FROM desktop_reminders WHERE notification = OLD.id; END";
}

// The id and nine settings make ten parameters. OR REPLACE is what lets a channel registered again
// under the same id take the new settings.
std::string SaveChannelSql() {
  return "INSERT OR REPLACE INTO channels(" + ColumnList<NotificationChannel>({"id"}) +
         ") VALUES(" + Parameters(SettingColumns<NotificationChannel>().size() + 1) + ")";
}

std::string FindChannelSql() {
  return "SELECT " + ColumnList<NotificationChannel>({}) + " FROM channels WHERE id = ?1";
}

// The channel, the fire time and sixteen settings make eighteen parameters. RETURNING makes a
// successful insert produce a row, which Add relies on to learn the identifier.
std::string AddSql() {
  return "INSERT INTO notifications(" + ColumnList<Notification>({"channel", "fire_time"}) +
         ") VALUES(" + Parameters(SettingColumns<Notification>().size() + 2) + ") RETURNING id";
}

// The four leading columns put the settings at column 4, where DueBy starts reading them. Inside
// EXISTS, id means the notification's own, since desktop_reminders has no column of that name. The
// sort order matches the index on fire_time and id.
std::string DueBySql() {
  return "SELECT " +
         ColumnList<Notification>(
             {"id", "channel", "fire_time",
              "EXISTS(SELECT 1 FROM desktop_reminders WHERE notification = id)"}) +
         " FROM notifications WHERE fire_time <= ?1 ORDER BY fire_time, id";
}

constexpr std::string_view kRemove = "DELETE FROM notifications WHERE id = ?1";
// OR IGNORE makes marking a notification that is already marked do nothing instead of failing on
// the primary key.
constexpr std::string_view kMarkOnDesktop =
    "INSERT OR IGNORE INTO desktop_reminders(notification) VALUES(?1)";
constexpr std::string_view kForgetOnDesktop =
    "DELETE FROM desktop_reminders WHERE notification = ?1";
constexpr std::string_view kReschedule = "UPDATE notifications SET fire_time = ?2 WHERE id = ?1";

// Whole seconds since the epoch, so that SQLite compares fire times as plain integers. Midnight
// UTC on 2 January 1970 is 86400.
std::int64_t Seconds(NotificationTime time) {
  return time.time_since_epoch().count();
}

NotificationTime TimeAt(std::int64_t seconds) {
  return NotificationTime(std::chrono::seconds(seconds));
}

// Lists of numbers are kept as text, "0,250,100,250"; floats in their shortest form that
// reads back to the same value.
template <typename Number>
std::string JoinNumbers(std::span<const Number> numbers) {
  std::string text;
  for (const Number number : numbers) {
    // Room enough for the longest 64-bit integer, which takes 20 characters with its sign.
    char buffer[32];
    const auto end = ToChars(buffer, buffer + sizeof buffer, number).ptr;
    if (!text.empty()) text += ',';
    text.append(buffer, end);
  }
  return text;
}

// Reads up to the first piece that is not a number.
template <typename Number>
std::vector<Number> SplitNumbers(std::string_view text) {
  std::vector<Number> numbers;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  while (at < end) {
    Number number{};
    const auto [stop, error] = FromChars(at, end, number);
    // What was read before the bad piece is kept: "0,250,x" gives 0 and 250.
    if (error != std::errc()) break;
    numbers.push_back(number);
    // Without this stop the step past the comma would move beyond the end of the text after the
    // last number.
    if (stop == end) break;
    at = stop + 1;  // past the comma
  }
  return numbers;
}

void BindValue(SqliteStatement& statement, int index, const std::string& value) {
  statement.Bind(index, std::string_view(value));
}

// Flags and enums are stored as their numbers, so LockScreenVisibility::Secret is written as -1.
// Renumbering an enumerator would change the meaning of files already written.
template <typename T>
requires(std::is_integral_v<T> || std::is_enum_v<T>) void BindValue(SqliteStatement& statement,
                                                                    int index, T value) {
  statement.Bind(index, static_cast<std::int64_t>(value));
}

void BindValue(SqliteStatement& statement, int index, std::chrono::seconds value) {
  statement.Bind(index, std::int64_t{value.count()});
}

void BindValue(SqliteStatement& statement, int index, NotificationTime value) {
  statement.Bind(index, Seconds(value));
}

void BindValue(SqliteStatement& statement, int index, const std::vector<std::int64_t>& value) {
  statement.Bind(index, JoinNumbers<std::int64_t>(value));
}

void BindValue(SqliteStatement& statement, int index, const Color& value) {
  // The order red, green, blue, alpha must match the one in which ReadValue rebuilds the colour.
  const float channels[] = {value.r, value.g, value.b, value.a};
  statement.Bind(index, JoinNumbers<float>(channels));
}

void ReadValue(const SqliteStatement& row, int column, std::string& value) {
  value = row.TextColumn(column);
}

template <typename T>
requires(std::is_integral_v<T> || std::is_enum_v<T>) void ReadValue(const SqliteStatement& row,
                                                                    int column, T& value) {
  value = static_cast<T>(row.IntColumn(column));
}

void ReadValue(const SqliteStatement& row, int column, std::chrono::seconds& value) {
  value = std::chrono::seconds(row.IntColumn(column));
}

void ReadValue(const SqliteStatement& row, int column, NotificationTime& value) {
  value = TimeAt(row.IntColumn(column));
}

void ReadValue(const SqliteStatement& row, int column, std::vector<std::int64_t>& value) {
  value = SplitNumbers<std::int64_t>(row.TextColumn(column));
}

// A colour that does not read as four numbers keeps the record's default.
void ReadValue(const SqliteStatement& row, int column, Color& value) {
  const std::vector<float> channels = SplitNumbers<float>(row.TextColumn(column));
  if (channels.size() == 4) value = Color{channels[0], channels[1], channels[2], channels[3]};
}

// Gives the settings consecutive parameters from firstIndex on, which is 2 after a channel's id
// and 3 after a notification's channel and fire time. A field of a new type needs both a BindValue
// and a ReadValue overload.
template <typename Record>
void BindSettings(SqliteStatement& statement, int firstIndex, const Record& record) {
  int index = firstIndex;
  VisitSettings(record,
                [&](const char*, const auto& value) { BindValue(statement, index++, value); });
}

// The counterpart of BindSettings. Result columns count from 0 while parameters count from 1, so
// the two starting numbers differ for the same record.
template <typename Record>
void ReadSettings(const SqliteStatement& row, int firstColumn, Record& record) {
  int column = firstColumn;
  VisitSettings(record, [&](const char*, auto& value) { ReadValue(row, column++, value); });
}

}  // namespace

// The database must come first, because the statements are prepared against tables its schema
// creates. Members are initialised in the order the header declares them, so database_ has to stay
// above the statements there; it is then also destroyed after them.
LocalNotificationsStore::LocalNotificationsStore(const std::filesystem::path& file)
    : database_(file, Schema(), kService),
      saveChannel_(database_.Prepare(SaveChannelSql())),
      findChannel_(database_.Prepare(FindChannelSql())),
      add_(database_.Prepare(AddSql())),
      dueBy_(database_.Prepare(DueBySql())),
      remove_(database_.Prepare(kRemove)),
      reschedule_(database_.Prepare(kReschedule)),
      markOnDesktop_(database_.Prepare(kMarkOnDesktop)),
      forgetOnDesktop_(database_.Prepare(kForgetOnDesktop)) {}

void LocalNotificationsStore::SaveChannel(const NotificationChannel& channel) {
  const SqliteStatement::Scope scope(saveChannel_);
  saveChannel_.Bind(1, channel.id);
  BindSettings(saveChannel_, 2, channel);
  if (saveChannel_.Next() == SqliteStatement::Step::Failed)
    LogStoreError(kService, "REGISTER CHANNEL", channel.id, ": ", saveChannel_.failure());
}

// An unknown channel gives nothing quietly, while a failed read gives nothing and logs. The caller
// cannot tell the two apart from the result.
std::optional<NotificationChannel> LocalNotificationsStore::FindChannel(std::string_view id) {
  const SqliteStatement::Scope scope(findChannel_);
  findChannel_.Bind(1, id);
  switch (findChannel_.Next()) {
    case SqliteStatement::Step::Row: {
      NotificationChannel channel;
      // The query selects only the settings, so the id comes from the argument and the settings
      // start at column 0.
      channel.id = id;
      ReadSettings(findChannel_, 0, channel);
      return channel;
    }
    case SqliteStatement::Step::Done:
      return std::nullopt;
    case SqliteStatement::Step::Failed:
      break;
  }
  LogStoreError(kService, "READ", "CHANNEL ", id, ": ", findChannel_.failure());
  return std::nullopt;
}

std::optional<int> LocalNotificationsStore::Add(std::string_view channelId,
                                                const Notification& notification) {
  const SqliteStatement::Scope scope(add_);
  add_.Bind(1, channelId);
  add_.Bind(2, Seconds(notification.fireTime));
  BindSettings(add_, 3, notification);
  // Only a row counts as success, since the insert returns the new identifier in one.
  if (add_.Next() == SqliteStatement::Step::Row) return static_cast<int>(add_.IntColumn(0));
  LogStoreError(kService, "SEND", "ON CHANNEL ", channelId, ": ", add_.failure());
  return std::nullopt;
}

// Copies the rows into a vector before returning, so ShowDue can remove or reschedule entries
// while it walks the list. If a step fails midway, the failure is logged and the rows read so far
// are still returned.
std::vector<PendingNotification> LocalNotificationsStore::DueBy(NotificationTime now) {
  std::vector<PendingNotification> due;
  const SqliteStatement::Scope scope(dueBy_);
  dueBy_.Bind(1, Seconds(now));
  SqliteStatement::Step step;
  while ((step = dueBy_.Next()) == SqliteStatement::Step::Row) {
    // The reference holds only for this pass, as the next emplace_back may move the elements.
    PendingNotification& pending = due.emplace_back();
    pending.id = static_cast<int>(dueBy_.IntColumn(0));
    pending.channelId = dueBy_.TextColumn(1);
    pending.notification.fireTime = TimeAt(dueBy_.IntColumn(2));
    pending.onDesktop = dueBy_.IntColumn(3) != 0;
    ReadSettings(dueBy_, 4, pending.notification);
  }
  if (step == SqliteStatement::Step::Failed)
    LogStoreError(kService, "READ", "NOTIFICATIONS: ", dueBy_.failure());
  return due;
}

std::vector<PendingNotification> LocalNotificationsStore::Pending() {
  // No stored fire time can exceed the largest 64-bit integer, so the due query matches every row
  // and keeps its order, earliest first.
  return DueBy(TimeAt(std::numeric_limits<std::int64_t>::max()));
}

// The trigger in the schema drops the desktop mark in the same statement. An identifier that is
// not stored deletes nothing and is not an error.
void LocalNotificationsStore::Remove(int id) {
  const SqliteStatement::Scope scope(remove_);
  remove_.Bind(1, std::int64_t{id});
  if (remove_.Next() == SqliteStatement::Step::Failed)
    LogStoreError(kService, "REMOVE", "NOTIFICATION ", std::to_string(id), ": ", remove_.failure());
}

// Changes only the fire time, so a repeating notification keeps its identifier and its desktop
// mark from one showing to the next.
void LocalNotificationsStore::Reschedule(int id, NotificationTime fireTime) {
  const SqliteStatement::Scope scope(reschedule_);
  reschedule_.Bind(1, std::int64_t{id});
  reschedule_.Bind(2, Seconds(fireTime));
  if (reschedule_.Next() == SqliteStatement::Step::Failed)
    LogStoreError(kService, "RESCHEDULE", "NOTIFICATION ", std::to_string(id), ": ",
                  reschedule_.failure());
}

void LocalNotificationsStore::MarkOnDesktop(int id, bool onDesktop) {
  // Both statements take the identifier as their only parameter, so the rest is shared. Setting a
  // mark twice or clearing one that is absent changes nothing.
  SqliteStatement& statement = onDesktop ? markOnDesktop_ : forgetOnDesktop_;
  const SqliteStatement::Scope scope(statement);
  statement.Bind(1, std::int64_t{id});
  if (statement.Next() == SqliteStatement::Step::Failed)
    LogStoreError(kService, "HAND OVER", "NOTIFICATION ", std::to_string(id), ": ",
                  statement.failure());
}

}  // namespace engine
