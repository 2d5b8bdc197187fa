/*
 * Sends each line past a level threshold to one replaceable sink. Sink and threshold are
 * function-local statics, so logging works even during static initialisation elsewhere.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "engine/core/RepeatedLines.h"

namespace engine {
namespace {

void WriteToStderr(LogLevel level, std::string_view text) {
  const char* prefix = level == LogLevel::Error     ? "error: "
                       : level == LogLevel::Warning ? "warning: "
                                                    : "";
  // The length is passed because a string_view need not end in a null character.
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

// Never destroyed, so a line written while the process exits still has somewhere to go; the
// counts it holds are written out at exit.
RepeatedLines& StderrLines() {
  static RepeatedLines* lines = [] {
    auto* made = new RepeatedLines(WriteToStderr);
    // Registered once, when the default lines are first needed.
    std::atexit([] { Log::Flush(); });
    return made;
  }();
  return *lines;
}

void WriteOnceToStderr(LogLevel level, std::string_view text) {
  StderrLines().Write(level, text);
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = WriteOnceToStderr;
  return sink;
}

LogLevel& Least() {
  static LogLevel least = LogLevel::Info;
  return least;
}

void Write(LogLevel level, std::string_view text) {
  // With the threshold at Warning, Info is dropped while Warning and Error pass.
  if (level >= Least()) CurrentSink()(level, text);
}

}  // namespace

void Log::Info(std::string_view text) {
  Write(LogLevel::Info, text);
}

void Log::Warning(std::string_view text) {
  Write(LogLevel::Warning, text);
}

void Log::Error(std::string_view text) {
  Write(LogLevel::Error, text);
}

Log::Sink Log::SetSink(Sink sink) {
  // An empty sink brings back the default, since calling an empty std::function would throw.
  return std::exchange(CurrentSink(), sink ? std::move(sink) : Sink(WriteOnceToStderr));
}

void Log::SetLevel(LogLevel least) {
  Least() = least;
}

LogLevel Log::level() {
  return Least();
}

void Log::Flush() {
  StderrLines().Flush();
}

}  // namespace engine
