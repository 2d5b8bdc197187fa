#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// Bad authored content. Carries the one line that reports it:
//   CONTENT ERROR -> <file> <location>: expected <what>
// where <file> is relative to the content folder and <location> is a JSON pointer into the
// file, or line:column for a syntax error; a problem with the file as a whole has no location.
// Each of the three parts is cut in its middle, at a "…", where it is too long to read.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string_view file, std::string_view location, std::string_view expected);
};

}  // namespace engine
