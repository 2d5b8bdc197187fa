/*
 * Switches between the menu and a running level. RunGame lowers the menu camera's priority, sends
 * the character to the car and schedules the car's start, then swaps the menu panel for the level
 * UI and logs the level. StopGame halts the car, restores the priority and brings the menu back.
 * The Ref members are tested before use, so a scene may leave some of them unset.
 */
#include "game/run/StartGame.h"

#include "engine/analytics/EventProperties.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/tween/Tweens.h"
#include "game/flow/LevelManager.h"
#include "game/services/AmplitudeTracker.h"
#include "game/throwing/PlayerAnimatorController.h"
#include "game/ui/UIController.h"
#include "game/world/CarMovement.h"

namespace game {
namespace {

// The gameplay camera sits this far below the menu camera's priority once the menu steps back.
constexpr int kMenuCameraHandOver = 2;

}  // namespace

void StartGame::RunGame() {
  if (_playerController && _playerController->killed) return;
  // The change is relative, so RunGame and StopGame must alternate: a priority of 12 goes to 10
  // and back to 12, while two runs in a row would leave it at 8.
  if (_mainMenuCamera) _mainMenuCamera->priority(_mainMenuCamera->priority() - kMenuCameraHandOver);
  if (_playerController) _playerController->MovePlayerInCar(_delayToCarEnter);
  // MovePlayerInCar gets the same delay, so the car sets off when that time is up, counted on real
  // time whatever the time scale.
  engine::Tweens::DelayedCall(*this, _delayToCarEnter, [this] {
    if (_carMovement) _carMovement->Animate(true);
  }).SetUpdate(true);
  if (mainMenuPanel) mainMenuPanel->SetActive(false);
  Singleton<UIController>::Instance().StartLevelUI();
  Singleton<AmplitudeTracker>::Instance().LogCustomEvent(
      "level_started", {{"level_id", Singleton<LevelManager>::Instance().GetCurrentLevel()}});
}

void StartGame::StopGame() {
  if (_carMovement) _carMovement->Animate(false);
  if (_mainMenuCamera) _mainMenuCamera->priority(_mainMenuCamera->priority() + kMenuCameraHandOver);
  Singleton<UIController>::Instance().ResetUIController();
  if (mainMenuPanel) mainMenuPanel->SetActive(true);
}

void StartGame::Reflect(engine::TypeBuilder<StartGame>& type) {
  type.Field("_mainMenuCamera", &StartGame::_mainMenuCamera)
      .Field("_carMovement", &StartGame::_carMovement)
      .Field("_playerController", &StartGame::_playerController)
      .Field("_delayToCarEnter", &StartGame::_delayToCarEnter)
      .Field("mainMenuPanel", &StartGame::mainMenuPanel)
      .Method("RunGame", &StartGame::RunGame)
      .Method("StopGame", &StartGame::StopGame);
}

namespace {
const engine::ComponentRegistration<StartGame> registration{"StartGame"};
}

}  // namespace game
