/*
 * Files each log line twice: under errors, or under infos for any level other than Error, and in
 * the combined list.
 */
#include "tests/support/LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() {
  previous_ = Log::SetSink([this](LogLevel level, std::string_view text) {
    (level == LogLevel::Error ? errors_ : infos_).emplace_back(text);
    lines_.emplace_back(text);
  });
}

LogCapture::~LogCapture() {
  Log::SetSink(previous_);
}

void LogCapture::Clear() {
  errors_.clear();
  infos_.clear();
  lines_.clear();
}

}  // namespace engine::testing
