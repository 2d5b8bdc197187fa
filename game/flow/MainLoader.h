#pragma once

#include <string>

#include "engine/core/AuthoredEvent.h"
#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Sits in the boot scene: runs its authored start-up callbacks, then loads the main scene after
// a short wait in scaled game time.
class MainLoader : public engine::Behaviour {
 public:
  float delayToLoadScene = 0.1f;
  std::string mainSceneName = "MainScene";
  engine::AuthoredEvent InitializeEvent;

  void Start() override;
  engine::Routine LoadMainSceneWithDelay();

  static void Reflect(engine::TypeBuilder<MainLoader>& type);
};

}  // namespace game
