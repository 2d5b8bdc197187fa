#include "game/services/LaunchSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "game/services/AudioManager.h"

namespace game {

void LaunchSound::Start() {
  _body = gameObject().GetComponent<engine::Rigidbody>();
}

void LaunchSound::Update() {
  if (!_body || _body->isKinematic()) return;
  Singleton<AudioManager>::Instance().PlayAudioByKey(_soundKey);
  // Once is all: the stick leaves the frame's work until it is gone.
  enabled(false);
}

void LaunchSound::Reflect(engine::TypeBuilder<LaunchSound>& type) {
  type.Field("_soundKey", &LaunchSound::_soundKey);
}

namespace {
const engine::ComponentRegistration<LaunchSound> registration{"LaunchSound"};
}

}  // namespace game
