#pragma once

#include "engine/core/Ref.h"
#include "game/flow/Singleton.h"

namespace engine {
class GameObject;
class VirtualCamera;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

class CarMovement;
class PlayerAnimatorController;

// The main menu's play and stop: hands the camera over, seats the character, starts the car
// after the boarding delay, starts the HUD and reports the level's start.
class StartGame : public Singleton<StartGame> {
 public:
  engine::Ref<engine::GameObject> mainMenuPanel;

  void RunGame();
  void StopGame();

  static void Reflect(engine::TypeBuilder<StartGame>& type);

 private:
  engine::Ref<engine::VirtualCamera> _mainMenuCamera;
  engine::Ref<CarMovement> _carMovement;
  engine::Ref<PlayerAnimatorController> _playerController;
  float _delayToCarEnter = 0.5f;
};

}  // namespace game
