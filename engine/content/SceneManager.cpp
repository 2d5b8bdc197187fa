/*
 * Turns load requests into one pending build index, taken up in the end-of-frame phase, and
 * replaces the active scene only once the new file's objects are in hand. The static functions
 * fetch the SceneLoading service on each call, so the pending index and the last failure belong to
 * the current engine. Queue just records an index; Load does the reading, the swap and the failure
 * record, whether reached from OnPhase or directly from LoadSceneImmediately.
 */
#include "engine/content/SceneManager.h"

#include <optional>
#include <utility>

#include "engine/content/BuildList.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The per-engine state behind the facade: the build list and the load waiting for the end of
// the frame.
class SceneLoading final : public EngineService {
 public:
  SceneLoading()
      : EngineService({FramePhase::EndOfFrame}, ServiceOrder::SceneLoads),
        builds_(BuildList::Read(Engine::Current().config().contentRoot)) {}

  const BuildList& builds() const { return builds_; }
  bool failed() const { return failure_.has_value(); }
  // The static empty string gives the reference something to bind to when there is no failure.
  // Otherwise the reference points into failure_, so it must not be kept across a later load.
  const std::string& error() const {
    static const std::string none;
    return failure_ ? failure_->line : none;
  }
  // The scene to load again after an edit: the one that failed, else the one playing.
  int sceneToReload() const {
    return failure_ ? failure_->buildIndex : Engine::Current().world().activeScene().buildIndex();
  }

  bool Queue(int buildIndex) {
    if (!builds_.Contains(buildIndex)) return false;
    pending_ = buildIndex;
    return true;
  }

  bool Load(int buildIndex) {
    // An unlisted index leaves failure_ as it was, so failed() still describes the last load that
    // got as far as reading.
    if (!builds_.Contains(buildIndex)) return false;
    Engine& engine = Engine::Current();
    ContentLibrary& library = engine.Service<ContentLibrary>();
    auto objects = library.ReadObjects(builds_.path(buildIndex));
    if (!objects) {
      // The index is kept with the line because sceneToReload needs it: if scene 1 is playing and
      // scene 3 fails, an edit queues 3, not 1.
      failure_ = Failure{buildIndex, library.lastError()};
      return false;
    }
    failure_.reset();
    World& world = engine.world();
    Scene& scene = world.ReplaceActiveScene(builds_.name(buildIndex), buildIndex);
    world.Adopt(scene, std::move(*objects));
    return true;
  }

  void OnPhase(FramePhase) override {
    if (!pending_) return;
    // Cleared first: a load asked for while this one tears down waits for the next frame.
    const int buildIndex = *std::exchange(pending_, std::nullopt);
    Load(buildIndex);
  }

 private:
  struct Failure {
    int buildIndex;
    std::string line;
  };

  BuildList builds_;
  std::optional<int> pending_;
  std::optional<Failure> failure_;
};

SceneLoading& Loading() {
  return Engine::Current().Service<SceneLoading>();
}

}  // namespace

bool SceneManager::LoadScene(std::string_view name) {
  return Loading().Queue(Loading().builds().IndexOf(name));
}

bool SceneManager::LoadScene(int buildIndex) {
  return Loading().Queue(buildIndex);
}

bool SceneManager::LoadSceneImmediately(int buildIndex) {
  return Loading().Load(buildIndex);
}

bool SceneManager::loadFailed() {
  return Loading().failed();
}

const std::string& SceneManager::loadError() {
  return Loading().error();
}

void SceneManager::ContentChanged(const std::vector<std::string>& files) {
  ContentLibrary& library = Engine::Current().Service<ContentLibrary>();
  std::string names;
  for (const std::string& file : files) {
    // Forgotten before the reload is queued, so that load cannot build from what the library kept
    // of the old file.
    library.Forget(file);
    names += (names.empty() ? "" : ", ") + file;
  }
  const int scene = Loading().sceneToReload();
  if (!Loading().Queue(scene)) return;
  Log::Info("CONTENT -> " + names + " changed: " + Loading().builds().name(scene) + " loads again");
}

Scene& SceneManager::GetActiveScene() {
  return Engine::Current().world().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
  return Loading().builds().count();
}

}  // namespace engine
