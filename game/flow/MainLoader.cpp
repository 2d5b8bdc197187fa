/*
 * Raises InitializeEvent on start and then hands over to a coroutine, so the wait before the scene
 * load does not hold up the frame.
 */
#include "game/flow/MainLoader.h"

#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void MainLoader::Start() {
  InitializeEvent.Invoke();
  StartCoroutine(LoadMainSceneWithDelay());
}

engine::Routine MainLoader::LoadMainSceneWithDelay() {
  co_await engine::WaitForSeconds(delayToLoadScene);
  // A false result is logged with the scene's name, and nothing here tries the load again.
  if (!engine::SceneManager::LoadScene(mainSceneName))
    engine::Log::Error("Scene with name " + mainSceneName + " is not set in Build Settings");
}

void MainLoader::Reflect(engine::TypeBuilder<MainLoader>& type) {
  type.Field("delayToLoadScene", &MainLoader::delayToLoadScene)
      .Field("mainSceneName", &MainLoader::mainSceneName)
      .Field("InitializeEvent", &MainLoader::InitializeEvent);
}

namespace {
const engine::ComponentRegistration<MainLoader> registration{"MainLoader"};
}

}  // namespace game
