/*
 * Turns entries into a road piece's trigger into calls on its controller and on the shared outline
 * animation. The player's car makes the road grow, and on an obstacle piece starts the slow motion
 * and outline; RemoveIndicator undoes the highlight.
 */
#include "game/world/Chunk.h"

#include "engine/core/Lifetime.h"
#include "engine/core/TypeBuilder.h"
#include "engine/physics/Collider.h"
#include "game/presentation/OutlineAnimation.h"
#include "game/world/ChunkController.h"
#include "game/world/Obstacle.h"
#include "game/world/PlayerCar.h"

namespace game {

void Chunk::Initialize(ChunkController& _controller) {
  controller = &_controller;
}

void Chunk::OnTriggerEnter(engine::Collider& other) {
  OutlineAnimation& outline = Singleton<OutlineAnimation>::Instance();
  if (other.gameObject().GetComponent<PlayerCar>()) {
    // Each entry of the car asks for one more piece and an enemy with it. A piece that was never
    // given a controller still does the rest.
    if (controller) controller->GenerateNewChunk(true);
    if (chunkWithObstacle) {
      if (_slowMo) _slowMo->PlayFeedbacks();
      outline.ChangeOutlineState(true);
    }
  }
  // Whatever drove in, the pulse runs: a stick or an enemy car in the piece keeps it lit too.
  outline.Animate(true);
}

void Chunk::RemoveIndicator() {
  if (indicator) indicator->SetActive(false);
  OutlineAnimation& outline = Singleton<OutlineAnimation>::Instance();
  outline.Animate(false);
  outline.ChangeOutlineState(false);
  // Destroyed rather than switched off, so a piece that is later reused for the road comes back
  // without its marker.
  if (obstacleOutline) engine::Destroy(*obstacleOutline);
}

void Chunk::Reflect(engine::TypeBuilder<Chunk>& type) {
  type.Field("enemySpawnSideLeft", &Chunk::enemySpawnSideLeft)
      .Field("chunkWithObstacle", &Chunk::chunkWithObstacle)
      .Field("start", &Chunk::start)
      .Field("end", &Chunk::end)
      .Field("enemySpawn", &Chunk::enemySpawn)
      .Field("indicator", &Chunk::indicator)
      .Field("_slowMo", &Chunk::_slowMo)
      .Field("obstacle", &Chunk::obstacle)
      .Field("obstacleOutline", &Chunk::obstacleOutline)
      .Field("controller", &Chunk::controller)
      .Method("RemoveIndicator", &Chunk::RemoveIndicator);
}

namespace {
const engine::ComponentRegistration<Chunk> registration{"Chunk"};
}

}  // namespace game
