#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace engine {
namespace {

// Every sprite the scenes and templates name has its picture in content/ui/, so nothing in
// the interface is drawn as a bare rectangle by mistake.
TEST(SpriteContentTest, EveryNamedSpriteHasItsPicture) {
  const std::filesystem::path root = KORVANDEL_CONTENT_DIR;
  const std::regex sprite("\"(ui/[A-Za-z0-9_]+)\"");
  std::set<std::string> named;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".json") continue;
    std::stringstream text;
    text << std::ifstream(entry.path()).rdbuf();
    const std::string json = text.str();
    for (std::sregex_iterator it(json.begin(), json.end(), sprite), end; it != end; ++it)
      named.insert((*it)[1]);
  }
  EXPECT_GE(named.size(), 10u);
  for (const std::string& name : named)
    EXPECT_TRUE(std::filesystem::is_regular_file(root / (name + ".png"))) << name;
}

}  // namespace
}  // namespace engine
