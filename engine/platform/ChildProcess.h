#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// What a finished helper program printed and how it ended.
struct ChildResult {
  int exitCode = 0;
  std::string output;  // its standard output
};

// Runs a program found on the PATH with the given arguments (`command[0]` is the program),
// never through a shell, and waits at most `timeout` for it. Nothing when it could not be
// started, was killed, or took longer (it is then killed, so nothing is left behind). Its
// standard error is discarded: the helpers we run talk to the desktop, not to our log.
std::optional<ChildResult> RunChild(const std::vector<std::string>& command,
                                    std::chrono::milliseconds timeout);

// The full path of `program` in the PATH's folders, empty when none holds it as an
// executable file.
std::string FindOnPath(const std::string& program);

}  // namespace engine
