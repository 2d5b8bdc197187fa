#pragma once

#include <vector>
#include "engine/content/TemplateOf.h"

#include "engine/core/Behaviour.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

class Chunk;
class EnemyController;

// Keeps the road endless: each time the player's car enters a piece, one piece is laid at the
// far end, the one that fell too far behind is hidden, and an enemy car is asked for ahead.
// The chain grows from templates until it passes its limit; from then on the oldest piece is
// carried to the front, so the road holds a fixed number of pieces.
class ChunkController : public engine::Behaviour {
 public:
  engine::Ref<EnemyController> enemyController;

  void Start() override;

  void GenerateNewChunk(bool spawnEnemy = true);
  Chunk* GenerateChunk();
  // Authoring aid: rebuilds the chain from the pieces in the scene.
  void FindAllChunksOnTheScene();

  const std::vector<engine::Ref<Chunk>>& chunkList() const { return _chunkList; }
  bool usePool() const { return _usePool; }

  static void Reflect(engine::TypeBuilder<ChunkController>& type);

 private:
  Chunk* LastChunk() const;
  void RecycleOldestChunk();

  int _chunkListMaxSize = 0;
  int _visibleDistance = 0;
  float _chanceToSpawnObstacle = 0.0f;  // percent
  std::vector<engine::TemplateOf<Chunk>> _chunkTemplatesList;
  std::vector<engine::TemplateOf<Chunk>> _chunkTemplatesWithObstacles;
  std::vector<engine::Ref<Chunk>> _chunkList;  // oldest first; the last is the far end
  bool _usePool = false;
};

}  // namespace game
