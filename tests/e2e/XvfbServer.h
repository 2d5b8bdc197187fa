#pragma once

#include <sys/types.h>

#include <string>

namespace korvandel::testing {

// An X server of the test's own (Xvfb on a display number it picks itself, so parallel tests
// never share one), stopped when this goes. Needs no display of the machine's: CI has none.
class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  static bool Installed();
  // ":N" once the server takes connections; empty (with error()) when it did not start.
  const std::string& display() const { return display_; }
  const std::string& error() const { return error_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string error_;
};

}  // namespace korvandel::testing
