#include "engine/core/Log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace engine {
namespace {

void WriteToStderr(LogLevel level, std::string_view text) {
  std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
               static_cast<int>(text.size()), text.data());
}

Log::Sink& CurrentSink() {
  static Log::Sink sink = WriteToStderr;
  return sink;
}

}  // namespace

void Log::Info(std::string_view text) {
  CurrentSink()(LogLevel::Info, text);
}

void Log::Error(std::string_view text) {
  CurrentSink()(LogLevel::Error, text);
}

Log::Sink Log::SetSink(Sink sink) {
  return std::exchange(CurrentSink(), sink ? std::move(sink) : Sink(WriteToStderr));
}

}  // namespace engine
