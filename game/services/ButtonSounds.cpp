/*
 * Walks the objects of its scene once, at start, and gives each button that is not listed as
 * silent a listener that plays the sound key. Buttons added to the scene later are not visited.
 * The audio manager is looked up at each click, not when the listener is added.
 */
#include "game/services/ButtonSounds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "game/services/AudioManager.h"

namespace game {

void ButtonSounds::Start() {
  const engine::Scene* scene = gameObject().scene();
  if (!scene) return;
  for (const auto& object : scene->objects()) {
    for (engine::Button* button : object->GetComponents<engine::Button>()) {
      // The silent list counts only at this moment; changing it later neither adds nor removes a
      // listener.
      if (IsSilent(*button)) continue;
      // The key is copied: the buttons may outlive this component within the scene.
      button->onClick().AddListener(
          [key = _soundKey] { Singleton<AudioManager>::Instance().PlayAudioByKey(key); });
    }
  }
}

// Compares addresses, so an entry stands for one particular button, and an empty entry matches
// none.
bool ButtonSounds::IsSilent(const engine::Button& button) const {
  return std::any_of(
      _silentButtons.begin(), _silentButtons.end(),
      [&](const engine::Ref<engine::Button>& silent) { return silent.Get() == &button; });
}

void ButtonSounds::Reflect(engine::TypeBuilder<ButtonSounds>& type) {
  type.Field("_soundKey", &ButtonSounds::_soundKey)
      .Field("_silentButtons", &ButtonSounds::_silentButtons);
}

namespace {
const engine::ComponentRegistration<ButtonSounds> registration{"ButtonSounds"};
}

}  // namespace game
