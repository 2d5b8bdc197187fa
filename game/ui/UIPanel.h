#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// The base of every screen that fades in and out as a whole. Only the group's opacity changes:
// the panel's objects stay active, and take input again as soon as a fade-in has begun; once
// faded out to nothing they take none, as the interface ignores what cannot be seen. The fade runs
// on real time, so a screen opens at its pace even while the game is frozen or in slow motion.
class UIPanel : public engine::Behaviour {
 public:
  float timeToSwitch = 0.5f;  // seconds of the fade

  // Fades in (true) or out (false); asking for the state the panel is in starts nothing.
  void SwitchPanel(bool state);
  // None of the panel's buttons takes a tap any more; it still shows as it is.
  void StopTakingTaps();

  static void Reflect(engine::TypeBuilder<UIPanel>& type);

 protected:
  engine::Ref<engine::CanvasGroup> _panel;  // the panel's own group when not authored
  bool _isWindowOpen = false;

 private:
  // The authored group, else the panel's own; null when it has none.
  engine::CanvasGroup* Group();
};

}  // namespace game
