#pragma once

#include <string>
#include <vector>

namespace korvandel::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the game binary with `arguments` and waits for it, collecting what it printed. The
// child gets this process's environment changed by `extraEnvironment`: a "NAME=value" entry
// sets the variable (in place of any value it had), a bare "NAME" removes it.
ProcessResult RunGameBinary(const std::vector<std::string>& arguments,
                            const std::vector<std::string>& extraEnvironment = {});
// The same for any program, found on the PATH when `program` has no slash.
ProcessResult RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {});

}  // namespace korvandel::testing
