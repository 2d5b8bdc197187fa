#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/services/PausedSounds.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The pause menu. Esc, or a phone's back key (which the platform hands over as Esc), opens it
// over the game and closes it again; its RESUME button closes it, QUIT ends the game. While it
// is open the game's time stands still, scaled and real alike, so no bullet, timer or tween
// moves, and the sounds that were playing hold their place; the menu itself shows at once, as
// nothing that fades could. It also keeps the sounds still while the application is paused
// (the window lost the focus), and does not open over a full-screen ad, which has the game
// stopped already.
class PausePanel : public engine::Behaviour {
 public:
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDisable() override;

  void Pause();
  void Resume();
  void Quit();
  bool isPaused() const { return open_; }

  static void Reflect(engine::TypeBuilder<PausePanel>& type);

 private:
  void Show(bool open);
  // The sounds are still while the menu is open or the application is away.
  void HoldSounds();

  engine::Ref<engine::GameObject> _panel;  // shown while paused
  PausedSounds sounds_;
  bool open_ = false;
  bool applicationPaused_ = false;
};

}  // namespace game
