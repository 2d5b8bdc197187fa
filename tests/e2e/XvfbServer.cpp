#include "tests/e2e/XvfbServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace korvandel::testing {

bool XvfbServer::Installed() {
  return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

XvfbServer::XvfbServer() {
  int ready[2];
  if (pipe(ready) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  // Xvfb writes the display it found free to this descriptor once it takes connections.
  std::string fd = std::to_string(ready[1]);
  std::vector<std::string> arguments = {"Xvfb",         "-displayfd", fd,    "-screen", "0",
                                        "1024x1280x24", "-nolisten",  "tcp", "-noreset"};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    close(ready[0]);
    execvp("Xvfb", argv.data());
    _exit(127);
  }
  close(ready[1]);
  std::string number;
  pollfd wait{ready[0], POLLIN, 0};
  char c = 0;
  // Generous: a loaded machine starts it in well under a second.
  while (poll(&wait, 1, 30000) > 0 && read(ready[0], &c, 1) == 1 && c != '\n') number += c;
  close(ready[0]);
  if (number.empty())
    error_ = "Xvfb did not start";
  else
    display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace korvandel::testing
