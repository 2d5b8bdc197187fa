#pragma once

namespace engine {
class ReadContext;
template <typename T>
class TypeBuilder;
}  // namespace engine

namespace game {

// What one level asks of the player; an authored data asset under content/levels/.
struct LevelConfiguration {
  int enemysCount = 5;         // kills needed to win; also the HUD's icons and the spawn cap
  int maxEnemysAttacking = 2;  // carried with the level, used by nothing yet
  int maxDynamitsCount = 10;   // the level's dynamite supply
  bool bossLevel = false;      // carried with the level, used by nothing yet

  static void Reflect(engine::TypeBuilder<LevelConfiguration>& type);
  static void CheckRules(const LevelConfiguration& level, engine::ReadContext& context);
};

}  // namespace game
