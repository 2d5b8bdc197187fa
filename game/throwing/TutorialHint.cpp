/*
 * Decides in Start whether this level gets the hint, then checks each frame whether to show, hide
 * or retire the hand.
 */
#include "game/throwing/TutorialHint.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "game/flow/LevelManager.h"
#include "game/throwing/Dynamite.h"
#include "game/throwing/DynamiteBox.h"

namespace game {

void TutorialHint::Start() {
  done_ = Singleton<LevelManager>::Instance().GetCurrentLevel() != level;
  if (hand) hand->SetActive(false);
}

void TutorialHint::Update() {
  if (done_ || !hand) return;
  // The stick's reference can become empty again once the stick is destroyed, so done_ records
  // that one was seen; otherwise the hand would come back.
  if (box && box->_tmpDynamite) {
    done_ = true;
    hand->SetActive(false);
    return;
  }
  const bool running = !menu || !menu->activeInHierarchy();
  if (hand->activeSelf() != running) hand->SetActive(running);
}

void TutorialHint::Reflect(engine::TypeBuilder<TutorialHint>& type) {
  type.Field("hand", &TutorialHint::hand)
      .Field("menu", &TutorialHint::menu)
      .Field("box", &TutorialHint::box)
      .Field("level", &TutorialHint::level);
}

namespace {
const engine::ComponentRegistration<TutorialHint> registration{"TutorialHint"};
}

}  // namespace game
