#include "engine/content/SceneManager.h"

#include <optional>
#include <utility>

#include "engine/content/BuildList.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// The per-engine state behind the facade: the build list and the load waiting for the end of
// the frame.
class SceneLoading final : public EngineService {
 public:
  SceneLoading()
      : EngineService({FramePhase::EndOfFrame}),
        builds_(BuildList::Read(Engine::Current().config().contentRoot)) {}

  const BuildList& builds() const { return builds_; }
  bool failed() const { return failed_; }

  bool Queue(int buildIndex) {
    if (!builds_.Contains(buildIndex)) return false;
    pending_ = buildIndex;
    return true;
  }

  bool Load(int buildIndex) {
    if (!builds_.Contains(buildIndex)) return false;
    Engine& engine = Engine::Current();
    auto objects = engine.Service<ContentLibrary>().ReadObjects(builds_.path(buildIndex));
    if (!objects) {
      failed_ = true;
      return false;
    }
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
  BuildList builds_;
  std::optional<int> pending_;
  bool failed_ = false;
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

Scene& SceneManager::GetActiveScene() {
  return Engine::Current().world().activeScene();
}

int SceneManager::sceneCountInBuildSettings() {
  return Loading().builds().count();
}

}  // namespace engine
