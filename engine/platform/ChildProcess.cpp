/*
 * Runs a program with its standard output on a pipe, gathers the output until the pipe closes,
 * then collects the exit code. One deadline covers both waits, and a child that misses it is
 * killed and reaped. FindOnPath stands apart and only looks a program up.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Reads what the child writes until it closes its end or the time is up; false on time up.
bool ReadUntilClosed(int fd, Clock::time_point deadline, std::string& output) {
  char buffer[4096];
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A negative timeout would make poll wait forever, so this test must come first.
    if (left <= 0) return false;
    pollfd watched{fd, POLLIN, 0};
    const int ready = poll(&watched, 1, static_cast<int>(left));
    if (ready < 0) continue;  // interrupted by a signal
    if (ready == 0) return false;
    const ssize_t count = read(fd, buffer, sizeof buffer);
    // Zero means that every writing end is closed. A read error also ends the loop, leaving the
    // exit code to decide.
    if (count <= 0) return true;
    output.append(buffer, static_cast<std::size_t>(count));
  }
}

// The child has closed its output; it may still take a moment to exit.
std::optional<int> WaitForExit(pid_t child, Clock::time_point deadline) {
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) {
      // A child ended by a signal has no exit code, so it counts as a failure.
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      return std::nullopt;
    }
    if (done < 0 || Clock::now() >= deadline) return std::nullopt;
    usleep(1000);
  }
}

}  // namespace

std::optional<ChildResult> RunChild(const std::vector<std::string>& command,
                                    std::chrono::milliseconds timeout) {
  if (command.empty()) return std::nullopt;
  int out[2];
  // Close-on-exec keeps both pipe ends out of the child; the copy made on its standard output does
  // not inherit the flag.
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

  // argv points into these strings, so they must outlive the spawn call.
  std::vector<std::string> arguments = command;
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv.front(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With this end still open here, the read would never see the end of the output and each run
  // would last until its timeout.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return std::nullopt;
  }

  const Clock::time_point deadline = Clock::now() + timeout;
  ChildResult result;
  const bool closed = ReadUntilClosed(out[0], deadline, result.output);
  close(out[0]);
  const std::optional<int> exitCode = closed ? WaitForExit(child, deadline) : std::nullopt;
  if (!exitCode) {
    // SIGKILL cannot be caught, so the wait that follows may block; it leaves no zombie.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return std::nullopt;
  }
  result.exitCode = *exitCode;
  return result;
}

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  std::string_view folders(path);
  while (!folders.empty()) {
    const std::size_t colon = folders.find(':');
    const std::string_view folder = folders.substr(0, colon);
    // "/usr/bin:/bin" yields "/usr/bin", then "/bin"; with no colon left the rest becomes empty
    // and the loop ends.
    folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
    if (folder.empty()) continue;
    const std::string candidate = std::string(folder) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace engine
