#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

// Notices the files under a content folder that were added, changed or removed, by their
// modification times and sizes, looking at most once per `interval` seconds of the clock the
// caller reads: a designer saving a level sees it in the game a moment later, and the folder
// is not walked every frame.
class ContentWatcher {
 public:
  explicit ContentWatcher(std::filesystem::path root, double interval = 0.5);

  // At `now` (seconds), the files (relative to the folder, with forward slashes) that differ
  // from the last look, in name order, once `interval` has passed since it; else nothing.
  std::vector<std::string> Poll(double now);

 private:
  struct Stamp {
    std::filesystem::file_time_type modified;
    std::uintmax_t size;
    bool operator==(const Stamp&) const = default;
  };
  using Stamps = std::map<std::string, Stamp>;

  Stamps Look() const;

  std::filesystem::path root_;
  double interval_;
  double lastLook_ = 0.0;
  Stamps stamps_;
};

}  // namespace engine
