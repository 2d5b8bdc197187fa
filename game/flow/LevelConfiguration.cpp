#include "game/flow/LevelConfiguration.h"

#include "engine/core/TypeBuilder.h"

namespace game {

void LevelConfiguration::Reflect(engine::TypeBuilder<LevelConfiguration>& type) {
  type.Field("enemysCount", &LevelConfiguration::enemysCount)
      .Field("maxEnemysAttacking", &LevelConfiguration::maxEnemysAttacking)
      .Field("maxDynamitsCount", &LevelConfiguration::maxDynamitsCount)
      .Field("bossLevel", &LevelConfiguration::bossLevel);
}

namespace {
const engine::RecordRegistration<LevelConfiguration> registration{"LevelConfiguration"};
}

}  // namespace game
