#pragma once

#include <string>
#include <vector>

namespace korvandel::testing {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the game binary with `arguments` and waits for it, collecting what it printed.
ProcessResult RunGameBinary(const std::vector<std::string>& arguments);

}  // namespace korvandel::testing
