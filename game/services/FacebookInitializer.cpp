/*
 * Starts the social SDK from Awake, or on a call to InitializeFacebook when manual initialization
 * is set. Activation is reported at once if the SDK is already up, otherwise from the init
 * callback. The SDK also receives a callback that stops and restarts game time.
 */
#include "game/services/FacebookInitializer.h"

#include "engine/analytics/SocialSdk.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"

namespace game {

void FacebookInitializer::Awake() {
  if (!manualInitialization) InitializeFacebook();
}

void FacebookInitializer::InitializeFacebook() {
  engine::SocialSdk& sdk = engine::SocialSdk::Instance();
  // Once the SDK is up, a repeated call, such as from a scene loaded again, reports activation
  // without a second Init.
  if (sdk.IsInitialized()) {
    sdk.ActivateApp();
    return;
  }
  sdk.Init(&FacebookInitializer::InitCallback, &FacebookInitializer::OnHideGame);
}

// Being called back is not taken as success: the SDK's state is asked again before activation is
// reported.
void FacebookInitializer::InitCallback() {
  engine::SocialSdk& sdk = engine::SocialSdk::Instance();
  if (sdk.IsInitialized())
    sdk.ActivateApp();
  else
    engine::Log::Error("FACEBOOK ERROR -> InitCallback() -> Failed to Initialize the Facebook SDK");
}

void FacebookInitializer::OnHideGame(bool isGameShown) {
  // Coming back always means normal speed, even if slow motion was running when it hid.
  engine::Time::timeScale(isGameShown ? 1.0f : 0.0f);
}

void FacebookInitializer::Reflect(engine::TypeBuilder<FacebookInitializer>& type) {
  type.Field("manualInitialization", &FacebookInitializer::manualInitialization)
      .Method("InitializeFacebook", &FacebookInitializer::InitializeFacebook);
}

namespace {
const engine::ComponentRegistration<FacebookInitializer> registration{"FacebookInitializer"};
}

}  // namespace game
