/*
 * Starts a program as a child process, collects its two output streams separately and turns its
 * end into one exit code. Arguments and environment are prepared first, then the process forks;
 * the child puts pipes in place of its output streams and executes the program, while the parent
 * reads both pipes to their ends and only then waits for the child.
 */
#include "tests/e2e/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace korvandel::testing {
namespace {

// Reads both pipes to their ends together, so neither can fill up and stall the child.
void Drain(int outFd, int errFd, std::string& out, std::string& err) {
  std::array<pollfd, 2> fds{{{outFd, POLLIN, 0}, {errFd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&out, &err};
  int open = 2;
  char buffer[4096];
  while (open > 0) {
    if (poll(fds.data(), fds.size(), -1) < 0) break;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // A hang-up can arrive with data still in the pipe, so it is read like input until read
      // returns 0.
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        close(fds[i].fd);
        // poll ignores negative descriptors, so a finished pipe is not looked at again.
        fds[i].fd = -1;
        --open;
      }
    }
  }
}

}  // namespace

ProcessResult RunGameBinary(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnvironment) {
  return RunProgram(KORVANDEL_BINARY, arguments, extraEnvironment);
}

ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment) {
  // Everything the child needs is made before the fork.
  std::string binary = program;
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{binary.data()};
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> extras = extraEnvironment;
  // Without an equals sign find gives npos and the whole entry is the name, so "HOME" matches
  // "HOME=/root".
  const auto nameOf = [](std::string_view variable) {
    return variable.substr(0, variable.find('='));
  };
  std::vector<char*> envp;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const bool changed = std::any_of(extras.begin(), extras.end(), [&](const std::string& extra) {
      return nameOf(extra) == nameOf(*variable);
    });
    if (!changed) envp.push_back(*variable);
  }
  for (std::string& variable : extras)
    if (variable.find('=') != std::string::npos) envp.push_back(variable.data());
  envp.push_back(nullptr);

  int outPipe[2];
  int errPipe[2];
  ProcessResult result;
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    dup2(outPipe[1], STDOUT_FILENO);
    dup2(errPipe[1], STDERR_FILENO);
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) close(fd);
    execvpe(binary.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  // While the parent held these write ends, the pipes would never reach their end and Drain would
  // not return.
  close(outPipe[1]);
  close(errPipe[1]);
  Drain(outPipe[0], errPipe[0], result.out, result.err);
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by signal 9 gives 137, as in a shell.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace korvandel::testing
