/*
 * Registers the level record's fields together with the check that goes with them. CheckRules
 * hands each of the three counts to RequireRange, which reports a value outside its limits through
 * the read context. bossLevel has no limits to check.
 */
#include "game/flow/LevelConfiguration.h"

#include <string>

#include "engine/core/ReadContext.h"
#include "engine/core/TypeBuilder.h"

namespace game {

namespace {

// More than this of anything is a typing slip: the HUD draws an icon for every enemy to kill.
constexpr int kMostOfAnything = 100;

// Both ends are allowed: enemysCount passes at 1 and at 100 and fails at 0 and at 101, while the
// other two counts may also be 0.
void RequireRange(int value, int least, const char* field, const char* what,
                  engine::ReadContext& context) {
  if (value >= least && value <= kMostOfAnything) return;
  // Opened before Fail, so that the report is made within this field's scope.
  engine::ReadScope scope(context, field);
  context.Fail(std::string(what) + " from " + std::to_string(least) + " to " +
               std::to_string(kMostOfAnything));
}

}  // namespace

void LevelConfiguration::CheckRules(const LevelConfiguration& level, engine::ReadContext& context) {
  RequireRange(level.enemysCount, 1, "enemysCount", "a number of enemies to kill", context);
  RequireRange(level.maxEnemysAttacking, 0, "maxEnemysAttacking", "a number of attackers", context);
  RequireRange(level.maxDynamitsCount, 0, "maxDynamitsCount", "a number of dynamites", context);
}

void LevelConfiguration::Reflect(engine::TypeBuilder<LevelConfiguration>& type) {
  type.Field("enemysCount", &LevelConfiguration::enemysCount)
      .Field("maxEnemysAttacking", &LevelConfiguration::maxEnemysAttacking)
      .Field("maxDynamitsCount", &LevelConfiguration::maxDynamitsCount)
      .Field("bossLevel", &LevelConfiguration::bossLevel)
      .Check(&LevelConfiguration::CheckRules);
}

namespace {
const engine::RecordRegistration<LevelConfiguration> registration{"LevelConfiguration"};
}

}  // namespace game
