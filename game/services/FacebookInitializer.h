#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Brings up the social SDK, reports the app's activation to it, and freezes the game while the
// SDK's own screens cover it.
class FacebookInitializer : public engine::Behaviour {
 public:
  bool manualInitialization = false;

  void Awake() override;
  void InitializeFacebook();

  static void Reflect(engine::TypeBuilder<FacebookInitializer>& type);

 private:
  // The SDK keeps these callbacks for the whole run, longer than this component's scene lives,
  // so they use nothing of the component.
  static void InitCallback();
  static void OnHideGame(bool isGameShown);
};

}  // namespace game
