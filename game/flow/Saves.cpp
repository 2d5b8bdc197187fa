/*
 * Adds to the stored money by reading the total, 0 if there is none, and writing back the sum: 10
 * plus 2.5 leaves 12.5.
 */
#include "game/flow/Saves.h"

#include "engine/core/TypeBuilder.h"
#include "engine/store/StoreService.h"

namespace game {

void Saves::SaveMoney(float moneyToAdd) {
  engine::SaveStore& store = engine::CurrentSaveStore();
  store.SaveFloat(MONEY_SAVEKEY, store.LoadFloat(MONEY_SAVEKEY, 0.0f) + moneyToAdd);
}

void Saves::Reflect(engine::TypeBuilder<Saves>& type) {
  type.Method("SaveMoney", &Saves::SaveMoney);
}

namespace {
const engine::ComponentRegistration<Saves> registration{"Saves"};
}

}  // namespace game
