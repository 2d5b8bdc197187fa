#pragma once

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/LocalNotifications.h"

namespace engine::testing {

// Sets (or, with nullopt, removes) one environment variable for a scope and puts the old
// value back afterwards: whether a desktop notification server is reachable is read from it.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    Apply(value);
  }
  ~ScopedVariable() { Apply(previous_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value)
      setenv(name_, value->c_str(), 1);
    else
      unsetenv(name_);
  }

  const char* name_;
  std::optional<std::string> previous_;
};

// A calendar the test turns by hand. The service reads `now` at every use.
struct TestCalendar {
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2026} / 3 / 1} + std::chrono::hours{12};

  LocalNotifications& Attach() {
    LocalNotifications& service = Engine::Current().Service<LocalNotifications>();
    service.UseWallClock([this] { return now; });
    return service;
  }
  NotificationTime Now() const { return std::chrono::floor<std::chrono::seconds>(now); }
};

}  // namespace engine::testing
