/*
 * Grows the road one piece at a time at the end point of the last one. _chunkList is kept in road
 * order, oldest first, and the other steps rely on it: the back is where to build, the front is
 * what to reuse, and positions counted from the back choose what to hide and where an enemy
 * appears. New pieces are created until the list outgrows its limit; after that old ones are
 * moved.
 */
#include "game/world/ChunkController.h"

#include <algorithm>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/TypeBuilder.h"
#include "game/world/Chunk.h"
#include "game/world/EnemyController.h"

namespace game {

void ChunkController::Start() {
  if (!enemyController) enemyController = gameObject().GetComponent<EnemyController>();
  // The pieces laid in the scene report to this streamer unless content named another.
  for (const engine::Ref<Chunk>& chunk : _chunkList) {
    if (chunk && !chunk->controller) chunk->Initialize(*this);
  }
}

Chunk* ChunkController::LastChunk() const {
  return _chunkList.empty() ? nullptr : _chunkList.back().Get();
}

void ChunkController::GenerateNewChunk(bool spawnEnemy) {
  if (_usePool) {
    RecycleOldestChunk();
  } else if (Chunk* created = GenerateChunk()) {
    _chunkList.emplace_back(created);
  }
  const int count = static_cast<int>(_chunkList.size());
  // With a limit of 10 the eleventh piece turns reuse on, and the list then stays at 11, as each
  // reuse takes one out and puts one in.
  if (count > _chunkListMaxSize) _usePool = true;

  // Leaves the last _visibleDistance pieces showing: with 8 pieces and a distance of 5 this is
  // index 2, and 3 to 7 stay. One piece is hidden per call, as earlier calls have dealt with those
  // before it.
  const int hidden = count - _visibleDistance - 1;
  if (hidden >= 0) {
    if (Chunk* behind = _chunkList[hidden].Get()) behind->gameObject().SetActive(false);
  }

  if (spawnEnemy && count >= 2 && enemyController) {
    // The enemy appears on the piece before the last one, not on the last.
    Chunk* previousEnd = _chunkList[count - 2].Get();
    if (previousEnd && previousEnd->enemySpawn)
      enemyController->SpawnRandomEnemy(previousEnd->enemySpawn->position(),
                                        previousEnd->enemySpawnSideLeft);
  }
}

void ChunkController::RecycleOldestChunk() {
  Chunk* oldest = _chunkList.front().Get();
  Chunk* last = LastChunk();
  // Returns before anything is moved, so the list keeps its order.
  if (!oldest || !last || !last->end) return;
  oldest->transform().position(last->end->position());
  // The piece was probably hidden when the car left it behind, so it has to be shown again.
  oldest->gameObject().SetActive(true);
  _chunkList.erase(_chunkList.begin());
  _chunkList.emplace_back(oldest);
}

Chunk* ChunkController::GenerateChunk() {
  Chunk* last = LastChunk();
  if (!last || !last->end) {
    engine::Log::Error(
        "CHUNK ERROR -> GenerateChunk: the road has no last piece with an end point");
    return nullptr;
  }
  const engine::Vector3 endPosition = last->end->position();
  // The chance is a percentage: 25 picks an obstacle piece for draws up to 0.25. If the chosen
  // list is empty the other is not tried, and no piece is made.
  const bool withObstacle = engine::Random::value() <= _chanceToSpawnObstacle / 100.0f;
  const std::vector<engine::TemplateOf<Chunk>>& templates =
      withObstacle ? _chunkTemplatesWithObstacles : _chunkTemplatesList;
  if (templates.empty()) {
    engine::Log::Error(withObstacle ? "CHUNK ERROR -> GenerateChunk: no road pieces with obstacles"
                                    : "CHUNK ERROR -> GenerateChunk: no plain road pieces");
    return nullptr;
  }
  const int index = engine::Random::Range(0, static_cast<int>(templates.size()));
  engine::GameObject* piece =
      engine::Instantiate(templates[index], endPosition, engine::Quaternions::identity);
  if (!piece) return nullptr;
  Chunk* chunk = piece->GetComponent<Chunk>();
  if (!chunk) {
    engine::Log::Error("CHUNK ERROR -> GenerateChunk: a road piece template without a Chunk");
    // The piece already stands in the scene and would be left there, outside the list.
    engine::Destroy(*piece);
    return nullptr;
  }
  chunk->Initialize(*this);
  return chunk;
}

void ChunkController::FindAllChunksOnTheScene() {
  _chunkList.clear();
  for (Chunk* chunk : engine::FindObjectsOfType<Chunk>()) {
    // Unlike Start, this replaces a controller the piece already names.
    chunk->Initialize(*this);
    _chunkList.emplace_back(chunk);
  }
}

void ChunkController::Reflect(engine::TypeBuilder<ChunkController>& type) {
  type.Field("_chunkListMaxSize", &ChunkController::_chunkListMaxSize)
      .Field("_visibleDistance", &ChunkController::_visibleDistance)
      .Field("_chanceToSpawnObstacle", &ChunkController::_chanceToSpawnObstacle)
      .Field("_chunkTemplatesList", &ChunkController::_chunkTemplatesList)
      .Field("_chunkTemplatesWithObstacles", &ChunkController::_chunkTemplatesWithObstacles)
      .Field("_chunkList", &ChunkController::_chunkList)
      .Field("enemyController", &ChunkController::enemyController)
      .Field("_usePool", &ChunkController::_usePool)
      .Method("GenerateNewChunk", &ChunkController::GenerateNewChunk)
      .Method("FindAllChunksOnTheScene", &ChunkController::FindAllChunksOnTheScene);
}

namespace {
const engine::ComponentRegistration<ChunkController> registration{"ChunkController"};
}

}  // namespace game
