#pragma once

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

// Captures every log line written while it lives, in order, and restores the previous sink.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& errors() const { return errors_; }
  const std::vector<std::string>& infos() const { return infos_; }
  // Every line, errors and infos interleaved as written.
  const std::vector<std::string>& lines() const { return lines_; }
  void Clear();

 private:
  Log::Sink previous_;
  std::vector<std::string> errors_;
  std::vector<std::string> infos_;
  std::vector<std::string> lines_;
};

}  // namespace engine::testing
