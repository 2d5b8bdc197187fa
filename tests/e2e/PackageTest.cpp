#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/e2e/Process.h"
#include "tests/support/TempDir.h"

namespace korvandel::testing {
namespace {

namespace fs = std::filesystem;
using engine::testing::TempDir;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The width and height a PNG's header gives.
std::array<std::uint32_t, 2> PngSize(const fs::path& file) {
  const std::string bytes = Read(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

// The Debian package of this build, made by CPack as a packager makes it, and unpacked into a
// root of its own as dpkg would install it.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v dpkg-deb >/dev/null && command -v dpkg-shlibdeps >/dev/null") != 0)
      GTEST_SKIP() << "dpkg-dev is not installed (scripts/install-deps installs it)";
    const ProcessResult packed = RunProgram(
        KORVANDEL_CPACK, {"-G", "DEB", "-B", packages.path().string(), "--config",
                          (fs::path(KORVANDEL_BUILD_DIR) / "CPackConfig.cmake").string()});
    ASSERT_EQ(packed.exitCode, 0) << packed.out << packed.err;
    package = packages.path() / ("korvandel_" KORVANDEL_VERSION "_amd64.deb");
    ASSERT_TRUE(fs::is_regular_file(package)) << packed.out;
    ASSERT_EQ(RunProgram("dpkg-deb", {"-x", package.string(), root.path().string()}).exitCode, 0);
  }

  // Runs the installed game from a folder outside the source and build trees. Where the system
  // lets it (a mount namespace), the trees and the system's fonts are hidden from it as well,
  // so it can only use what it brought.
  ProcessResult RunInstalled(const std::vector<std::string>& arguments) {
    const std::string script =
        "cd \"$WORK\" || exit 97; if [ -n \"$HIDE\" ]; then for f in \"$BUILD\" \"$SOURCE\" "
        "/usr/share/fonts; do [ -d \"$f\" ] && { mount -t tmpfs none \"$f\" || exit 98; }; done; "
        "fi; exec \"$@\"";
    std::vector<std::string> command = {"-c", script, "sh",
                                        (root.path() / "usr/bin/korvandel").string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const std::vector<std::string> environment = {
        "WORK=" + work.path().string(), "BUILD=" KORVANDEL_BUILD_DIR,
        "SOURCE=" KORVANDEL_SOURCE_DIR, "SDL_AUDIODRIVER=dummy"};
    if (std::system("unshare -rm true >/dev/null 2>&1") == 0) {
      std::vector<std::string> hidden = {"-rm", "sh"};
      hidden.insert(hidden.end(), command.begin(), command.end());
      std::vector<std::string> withHide = environment;
      withHide.push_back("HIDE=1");
      return RunProgram("unshare", hidden, withHide);
    }
    return RunProgram("sh", command, environment);
  }

  TempDir packages;
  TempDir root;
  TempDir work;
  fs::path package;
};

TEST_F(PackageTest, ThePackageDeclaresTheLibrariesTheGameLinks) {
  const ProcessResult depends = RunProgram("dpkg-deb", {"-f", package.string(), "Depends"});
  for (const char* library : {"libsdl2-2.0-0", "libbullet3.24", "libsqlite3-0", "libcurl4",
                              "libepoxy0", "libc6", "libgl1"})
    EXPECT_NE(depends.out.find(library), std::string::npos) << depends.out;
  EXPECT_EQ(RunProgram("dpkg-deb", {"-f", package.string(), "Version"}).out,
            KORVANDEL_VERSION "\n");
}

// A launcher entry and its icon where desktops look for them.
TEST_F(PackageTest, TheDesktopFindsTheGamesEntryAndIcon) {
  const std::string entry = Read(root.path() / "usr/share/applications/korvandel.desktop");
  for (const char* line :
       {"[Desktop Entry]\n", "\nType=Application\n", "\nName=Korvandel\n", "\nExec=korvandel\n",
        "\nIcon=korvandel\n", "\nCategories=Game;ActionGame;\n"})
    EXPECT_NE(entry.find(line), std::string::npos) << line;
  const std::array<std::uint32_t, 2> icon =
      PngSize(root.path() / "usr/share/icons/hicolor/256x256/apps/korvandel.png");
  EXPECT_EQ(icon, (std::array<std::uint32_t, 2>{256, 256}));
  if (std::system("command -v desktop-file-validate >/dev/null") == 0) {
    EXPECT_EQ(RunProgram("desktop-file-validate",
                         {(root.path() / "usr/share/applications/korvandel.desktop").string()})
                  .exitCode,
              0);
  }
}

// Installed anywhere, the game knows no path of the machine it was built on: it finds its
// content beside itself and draws its labels with the font it ships.
TEST_F(PackageTest, TheInstalledGamePlaysAndDrawsWithWhatItBrought) {
  // A sanitizer's build names its source files for its reports; a player's build names none.
  if (!KORVANDEL_SANITIZED) {
    const std::string binary = Read(root.path() / "usr/bin/korvandel");
    EXPECT_EQ(binary.find(KORVANDEL_SOURCE_DIR), std::string::npos);
    EXPECT_EQ(binary.find(KORVANDEL_BUILD_DIR), std::string::npos);
  }

  const ProcessResult version = RunInstalled({"--version"});
  EXPECT_EQ(version.out, "korvandel " KORVANDEL_VERSION "\n") << version.err;
  const fs::path data = work.path() / "data";
  const ProcessResult played =
      RunInstalled({"--headless", "--seconds", "2", "--data-dir", data.string()});
  EXPECT_EQ(played.exitCode, 0) << played.err;
  const fs::path picture = work.path() / "menu.png";
  const ProcessResult drawn = RunInstalled(
      {"--screenshot", picture.string(), "--seconds", "0.5", "--data-dir", data.string()});
  EXPECT_EQ(drawn.exitCode, 0) << drawn.err;
  EXPECT_EQ(drawn.err.find("RENDER ERROR"), std::string::npos) << drawn.err;
  EXPECT_EQ(PngSize(picture), (std::array<std::uint32_t, 2>{540, 960}));
}

}  // namespace
}  // namespace korvandel::testing
