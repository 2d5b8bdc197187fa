/*
 * Keeps its object alive across scene loads and offers the two empty save and load methods to the
 * engine by name.
 */
#include "game/flow/DataContainer.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void DataContainer::Awake() {
  engine::DontDestroyOnLoad(gameObject());
}

void DataContainer::Reflect(engine::TypeBuilder<DataContainer>& type) {
  type.Method("SaveData", &DataContainer::SaveData).Method("LoadData", &DataContainer::LoadData);
}

namespace {
const engine::ComponentRegistration<DataContainer> registration{"DataContainer"};
}

}  // namespace game
