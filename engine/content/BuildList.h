#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The scenes of content/build.json, { "scenes": ["scenes/Boot.json", ...] }, in build order;
// index 0 is the boot scene and a scene's name is its file stem.
class BuildList {
 public:
  // A bad or missing build.json gives one error line and an empty list.
  static BuildList Read(const std::filesystem::path& contentRoot);

  int count() const { return static_cast<int>(paths_.size()); }
  bool Contains(int index) const { return index >= 0 && index < count(); }
  const std::string& path(int index) const { return paths_.at(index); }
  std::string name(int index) const;
  // The index of the scene called `name`, or -1.
  int IndexOf(std::string_view name) const;

 private:
  std::vector<std::string> paths_;
};

}  // namespace engine
