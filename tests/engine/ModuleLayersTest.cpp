#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace engine {
namespace {

// The modules a module of the engine may include ("game" is never one of them).
struct Layer {
  const char* module;
  std::set<std::string> mayInclude;
};

void PrintTo(const Layer& layer, std::ostream* out) {
  *out << layer.module;
}

const Layer kLayers[] = {
    {"math", {"math"}},
    {"core", {"core", "math"}},
    {"input", {"core", "math", "input"}},
    {"platform", {"core", "math", "input", "platform", "render", "store", "ads"}},
};

// Every `#include "engine/<module>/…"` or `#include "game/…"` of the module's files that
// names something outside `mayInclude`, with its file.
std::vector<std::string> Violations(const Layer& layer) {
  const std::regex include("#include \"(engine/([a-z]+)|game)/");
  std::vector<std::string> found;
  const std::filesystem::path root =
      std::filesystem::path(KORVANDEL_SOURCE_DIR) / "engine" / layer.module;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[2].matched ? match[2].str() : "game";
      if (!layer.mayInclude.contains(target))
        found.push_back(entry.path().filename().string() + ": " + line);
    }
  }
  return found;
}

class ModuleLayersTest : public ::testing::TestWithParam<Layer> {};

TEST_P(ModuleLayersTest, IncludesOnlyTheModulesBelowIt) {
  EXPECT_EQ(Violations(GetParam()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Modules, ModuleLayersTest, ::testing::ValuesIn(kLayers),
                         [](const auto& info) { return std::string(info.param.module); });

}  // namespace
}  // namespace engine
