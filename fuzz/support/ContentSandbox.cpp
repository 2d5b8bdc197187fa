/*
 * Runs one headless engine over a scratch folder of links to the game's content, and turns the
 * lines it logs into a pass or an abort. The log sink appends error lines to a vector shared with
 * the sandbox; TakeErrors empties it after a read, and the Expect functions stop the process when
 * the lines do not fit the result.
 */
#include "fuzz/support/ContentSandbox.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "fuzz/support/Files.h"

namespace fuzz {
namespace fs = std::filesystem;

ContentSandbox::ContentSandbox(std::initializer_list<std::string_view> ownFiles)
    : root_(MakeScratchFolder("content")), errors_(std::make_shared<std::vector<std::string>>()) {
  const fs::path content = KORVANDEL_CONTENT_DIR;
  for (const fs::directory_entry& entry : fs::directory_iterator(content)) {
    const std::string name = entry.path().filename().string();
    // A link under such a name would lead Write through to the game's real file and truncate it.
    if (std::find(ownFiles.begin(), ownFiles.end(), name) != ownFiles.end()) continue;
    fs::create_symlink(entry.path(), root_ / name);
  }
  engine::EngineConfig config;
  config.contentRoot = root_;
  config.dataDir = root_ / "data";
  engine::Put(config.settings, engine::setting::headless, true);
  engine_ = std::make_unique<engine::Engine>(std::move(config));
  // Millions of inputs fail; their lines are checked, not printed.
  engine::Log::SetSink([errors = errors_](engine::LogLevel level, std::string_view text) {
    // The sink holds its own share of the vector, so it stays valid after the sandbox is gone.
    if (level == engine::LogLevel::Error) errors->emplace_back(text);
  });
}

ContentSandbox::~ContentSandbox() {
  // The engine goes while its folders still exist; remove_all then deletes the links, not what
  // they point to.
  engine_.reset();
  std::error_code ignored;
  fs::remove_all(root_, ignored);
}

void ContentSandbox::Write(std::string_view file, std::string_view bytes) const {
  WriteFile(root_ / file, bytes);
}

std::vector<std::string> ContentSandbox::TakeErrors() {
  // Empties the vector in place, because the sink keeps appending to this same one.
  return std::exchange(*errors_, {});
}

namespace {

[[noreturn]] void Stop(const char* what, const std::vector<std::string>& errors) {
  std::fprintf(stderr, "%s (%zu error lines)\n", what, errors.size());
  for (const std::string& line : errors) std::fprintf(stderr, "  %s\n", line.c_str());
  std::abort();
}

}  // namespace

void ExpectOneContentErrorLine(const std::vector<std::string>& errors) {
  constexpr std::string_view kShape = "CONTENT ERROR -> ";
  // The size test comes first because front() needs a line; rfind from 0 matches only a prefix.
  if (errors.size() != 1 || errors.front().rfind(kShape, 0) != 0 ||
      errors.front().find(": expected ") == std::string::npos)
    Stop("a failed read must log exactly one CONTENT ERROR line", errors);
}

void ExpectNoErrorLine(const std::vector<std::string>& errors) {
  if (!errors.empty()) Stop("a read that succeeded must log nothing", errors);
}

void ContentSandbox::ReadObjectsAndCheck(engine::ContentLibrary& library, std::string_view file) {
  if (library.ReadObjects(file))
    ExpectNoErrorLine(TakeErrors());
  else
    ExpectOneContentErrorLine(TakeErrors());
}

}  // namespace fuzz
