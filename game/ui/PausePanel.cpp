/*
 * Turns the Esc key and the menu's buttons into one open or closed state, which Show applies to
 * time, panel and sounds. The sounds also depend on the application's own pause, so both flags
 * meet in HoldSounds.
 */
#include "game/ui/PausePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/input/Input.h"
#include "game/services/AdsManager.h"

namespace game {

void PausePanel::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  if (open_)
    Resume();
  else
    Pause();
}

void PausePanel::Pause() {
  if (open_) return;
  if (const AdsManager* ads = engine::FindObjectOfType<AdsManager>(); ads && ads->adShowing())
    return;
  Show(true);
}

// The guard pairs each release of time with an earlier hold, also when OnDisable calls this with
// the menu closed.
void PausePanel::Resume() {
  if (open_) Show(false);
}

void PausePanel::Quit() {
  engine::Engine::Current().Quit();
}

void PausePanel::OnApplicationPause(bool paused) {
  applicationPaused_ = paused;
  HoldSounds();
}

void PausePanel::OnDisable() {
  // A menu that goes away (its scene is loaded again) takes its pause with it.
  Resume();
}

void PausePanel::Show(bool open) {
  open_ = open;
  engine::Engine::Current().HoldTime(open);
  if (engine::GameObject* panel = _panel.Get()) panel->SetActive(open);
  HoldSounds();
}

void PausePanel::HoldSounds() {
  // Either reason is enough: regaining focus with the menu open leaves the sounds held until it
  // closes.
  if (open_ || applicationPaused_)
    sounds_.Pause();
  else
    sounds_.Resume();
}

void PausePanel::Reflect(engine::TypeBuilder<PausePanel>& type) {
  type.Field("_panel", &PausePanel::_panel)
      .Method("Pause", &PausePanel::Pause)
      .Method("Resume", &PausePanel::Resume)
      .Method("Quit", &PausePanel::Quit);
}

namespace {
const engine::ComponentRegistration<PausePanel> registration{"PausePanel"};
}

}  // namespace game
