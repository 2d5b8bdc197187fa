#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <vector>

namespace engine::testing {

// The events waiting in an analytics queue file, oldest first, read through a connection of
// the test's own.
inline std::vector<nlohmann::json> QueuedEvents(const std::filesystem::path& file) {
  std::vector<nlohmann::json> events;
  sqlite3* database = nullptr;
  if (sqlite3_open_v2(file.c_str(), &database, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(database, "SELECT body FROM events ORDER BY id", -1, &select, nullptr);
    while (select && sqlite3_step(select) == SQLITE_ROW)
      events.push_back(
          nlohmann::json::parse(reinterpret_cast<const char*>(sqlite3_column_text(select, 0))));
    sqlite3_finalize(select);
  }
  sqlite3_close(database);
  return events;
}

// The names of those events.
inline std::vector<std::string> QueuedEventNames(const std::filesystem::path& file) {
  std::vector<std::string> names;
  for (const nlohmann::json& event : QueuedEvents(file))
    names.push_back(event.value("event_type", ""));
  return names;
}

}  // namespace engine::testing
