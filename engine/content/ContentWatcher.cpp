#include "engine/content/ContentWatcher.h"

#include <utility>

namespace engine {

ContentWatcher::ContentWatcher(std::filesystem::path root, double interval)
    : root_(std::move(root)), interval_(interval), stamps_(Look()) {}

std::vector<std::string> ContentWatcher::Poll(double now) {
  if (now - lastLook_ < interval_) return {};
  lastLook_ = now;
  Stamps stamps = Look();
  std::vector<std::string> changed;
  auto before = stamps_.begin();
  auto after = stamps.begin();
  // Both lists are in name order: one walk finds the removed, the added and the changed.
  while (before != stamps_.end() || after != stamps.end()) {
    if (after == stamps.end() || (before != stamps_.end() && before->first < after->first)) {
      changed.push_back((before++)->first);
    } else if (before == stamps_.end() || after->first < before->first) {
      changed.push_back((after++)->first);
    } else {
      if (!(before->second == after->second)) changed.push_back(after->first);
      ++before;
      ++after;
    }
  }
  stamps_ = std::move(stamps);
  return changed;
}

ContentWatcher::Stamps ContentWatcher::Look() const {
  Stamps stamps;
  std::error_code error;
  // A file that goes away while the folder is walked is simply not seen this time.
  for (auto entry = std::filesystem::recursive_directory_iterator(
           root_, std::filesystem::directory_options::skip_permission_denied, error);
       !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
    std::error_code gone;
    if (!entry->is_regular_file(gone) || gone) continue;
    const auto modified = entry->last_write_time(gone);
    if (gone) continue;
    const auto size = entry->file_size(gone);
    if (gone) continue;
    stamps.emplace(entry->path().lexically_relative(root_).generic_string(), Stamp{modified, size});
  }
  return stamps;
}

}  // namespace engine
