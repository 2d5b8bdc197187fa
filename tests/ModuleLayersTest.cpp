#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = KORVANDEL_SOURCE_DIR;

// A folder as the layers table names it: "engine/render/gl", "game/world".
using Folder = std::string;

struct Layers {
  std::vector<Folder> order;                      // the table's rows, lowest first
  std::map<Folder, std::set<Folder>> mayInclude;  // besides the folder itself
  std::vector<std::string> problems;              // with the table itself
};

// The table of the architecture notes' "Layers" section: a row's first cell names folders, its
// second the folders they may include. Engine folders are named without their prefix, `engine`
// stands for every engine folder.
Layers ReadLayers() {
  Layers layers;
  std::ifstream notes(kSourceDir / "docs" / "ARCHITECTURE.md");
  if (!notes) {
    layers.problems.push_back("docs/ARCHITECTURE.md cannot be read");
    return layers;
  }
  const std::regex quoted("`([a-z/]+)`");
  const auto names = [&](const std::string& cell) {
    std::vector<Folder> found;
    for (std::sregex_iterator it(cell.begin(), cell.end(), quoted), end; it != end; ++it) {
      const std::string name = (*it)[1];
      found.push_back(name.starts_with("game/") || name == "engine" ? name : "engine/" + name);
    }
    return found;
  };
  bool inSection = false;
  for (std::string line; std::getline(notes, line);) {
    if (line.starts_with("## ")) inSection = line == "## Layers";
    if (!inSection || !line.starts_with("| `")) continue;
    const std::size_t split = line.find(" | ", 2);
    if (split == std::string::npos) {
      layers.problems.push_back("a row without two cells: " + line);
      continue;
    }
    std::set<Folder> allowed;
    for (const Folder& name : names(line.substr(split))) {
      const bool above =
          name == "engine" || std::ranges::find(layers.order, name) != layers.order.end();
      if (!above) layers.problems.push_back(line + ": `" + name + "` is not a row above it");
      allowed.insert(name);
    }
    for (const Folder& folder : names(line.substr(0, split))) {
      layers.order.push_back(folder);
      layers.mayInclude[folder] = allowed;
    }
  }
  if (layers.order.empty()) layers.problems.push_back("no layers table under \"## Layers\"");
  return layers;
}

// The row a source path or include target falls under: the longest folder of the table that
// holds it ("engine/render/gl/web/X.cpp" is "engine/render/gl"'s).
Folder RowOf(const Layers& layers, const std::string& path) {
  Folder best;
  for (const Folder& folder : layers.order)
    if (path.starts_with(folder + "/") && folder.size() > best.size()) best = folder;
  return best;
}

class ModuleLayersTest : public ::testing::Test {
 protected:
  static std::vector<std::string> SourceFiles() {
    std::vector<std::string> files;
    for (const char* top : {"engine", "game"})
      for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / top)) {
        const std::string extension = entry.path().extension().string();
        if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp"))
          files.push_back(fs::relative(entry.path(), kSourceDir).generic_string());
      }
    std::ranges::sort(files);
    return files;
  }

  const Layers layers_ = ReadLayers();
};

TEST_F(ModuleLayersTest, TheTableListsEachFolderOnceAndOnlyFoldersBelowEachRow) {
  EXPECT_EQ(layers_.problems, std::vector<std::string>{});
  std::set<Folder> seen;
  for (const Folder& folder : layers_.order) {
    EXPECT_TRUE(seen.insert(folder).second) << folder << " has two rows";
    EXPECT_TRUE(fs::is_directory(kSourceDir / folder)) << folder << " is not a folder";
  }
}

TEST_F(ModuleLayersTest, EverySourceFileBelongsToARow) {
  std::vector<std::string> homeless;
  for (const std::string& file : SourceFiles())
    if (RowOf(layers_, file).empty()) homeless.push_back(file);
  EXPECT_EQ(homeless, std::vector<std::string>{});
}

TEST_F(ModuleLayersTest, EveryIncludeOfOursIsOfTheFolderItselfOrOneItsRowNames) {
  const std::regex include("^\\s*#\\s*include\\s*\"((engine|game)/[^\"]+)\"");
  std::vector<std::string> violations;
  for (const std::string& file : SourceFiles()) {
    const Folder row = RowOf(layers_, file);
    if (row.empty()) continue;  // reported by the test above
    const std::set<Folder>& allowed = layers_.mayInclude.at(row);
    std::ifstream in(kSourceDir / file);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include)) continue;
      const std::string target = match[1];
      const Folder targetRow = RowOf(layers_, target);
      const bool fine = targetRow == row || allowed.contains(targetRow) ||
                        (target.starts_with("engine/") && allowed.contains("engine"));
      if (!fine) {
        std::ostringstream where;
        where << file << ":" << number << " (" << row << ") includes " << target;
        violations.push_back(where.str());
      }
    }
  }
  EXPECT_EQ(violations, std::vector<std::string>{});
}

// A file of a nested folder without a row of its own (a web/ side) is its parent's; a folder
// whose name merely starts like a row's is not.
TEST(ModuleLayersRowTest, ARowIsFoundByTheLongestFolderHoldingAPath) {
  Layers layers;
  layers.order = {"engine/render", "engine/render/gl", "game/ui"};
  EXPECT_EQ(RowOf(layers, "engine/render/gl/web/GlContextKind.cpp"), "engine/render/gl");
  EXPECT_EQ(RowOf(layers, "engine/render/Mesh.h"), "engine/render");
  EXPECT_EQ(RowOf(layers, "engine/renderer/X.h"), "");
  EXPECT_EQ(RowOf(layers, "game/uix/X.h"), "");
}

}  // namespace
