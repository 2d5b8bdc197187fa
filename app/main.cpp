#include <pwd.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "app/ContentFolder.h"
#include "app/GameRunner.h"
#include "app/NotificationList.h"
#include "app/Options.h"
#include "app/SavedState.h"
#include "engine/core/Log.h"

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// The home folder the password database gives the account, as other programs find it when
// HOME is not set.
std::optional<std::string> AccountHome() {
  const passwd* account = getpwuid(getuid());
  return account && account->pw_dir ? std::optional<std::string>(account->pw_dir) : std::nullopt;
}

std::map<std::string, std::string> ServiceSettingsFromEnvironment() {
  std::map<std::string, std::string> settings;
  for (const korvandel::EnvironmentSetting& entry : korvandel::kEnvironmentSettings)
    if (std::optional<std::string> value = Variable(entry.variable))
      settings[std::string(entry.setting)] = *value;
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  // A reader of the log or of the printed state that goes away must not take the game with
  // it: writes to it fail and the game plays on.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  const korvandel::ParseResult parsed = korvandel::ParseOptions(
      arguments, {.xdgDataHome = Variable("XDG_DATA_HOME"),
                  .home = Variable("HOME"),
                  .accountHome = AccountHome(),
                  .contentBesideGame = korvandel::ContentBesideGame(korvandel::RunningBinary()),
                  .serviceSettings = ServiceSettingsFromEnvironment()});
  if (!parsed.error.empty()) {
    std::cerr << "korvandel: " << parsed.error << "\n";
    return 2;
  }
  const korvandel::Options& options = parsed.options;
  if (options.help) {
    std::cout << korvandel::UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << korvandel::VersionText();
    return 0;
  }
  engine::Log::SetLevel(options.logLevel.value_or(korvandel::DefaultLogLevel(options)));
  if (options.resetState) {
    std::string error;
    if (!korvandel::ResetSavedState(options.dataDir, error)) {
      std::cerr << "korvandel: " << error << "\n";
      return 1;
    }
  }
  if (options.printState) {
    std::cout << korvandel::PrintedStateJson(options.dataDir).dump(2) << "\n";
    return 0;
  }
  if (options.listNotifications) {
    korvandel::PrintNotificationList(options.dataDir, std::cout);
    return 0;
  }
  return korvandel::RunGame(options);
}
