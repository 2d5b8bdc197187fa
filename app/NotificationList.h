#pragma once

#include <filesystem>
#include <ostream>

namespace korvandel {

// Writes the notifications still waiting in a data directory, earliest first, one line each:
// identifier, fire time in local ISO-8601 with its UTC offset, channel, title and text,
// separated by tabs (tabs, line breaks and backslashes inside a text are written as \t, \n,
// \r and \\). "no pending notifications" when there are none. Reads only: a directory that
// never had notifications stays as it is.
void PrintNotificationList(const std::filesystem::path& dataDir, std::ostream& out);

}  // namespace korvandel
