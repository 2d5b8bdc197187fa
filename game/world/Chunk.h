#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/OutlineMarker.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

class ChunkController;
class Obstacle;

// One piece of the road. Its trigger volume tells the streamer that the player's car has
// driven in, so the road grows ahead; a piece with an obstacle also slows time and lights the
// obstacle's outline as the car arrives.
class Chunk : public engine::Behaviour {
 public:
  bool enemySpawnSideLeft = true;
  bool chunkWithObstacle = false;
  engine::Ref<engine::Transform> start;
  engine::Ref<engine::Transform> end;  // where the next piece's origin goes
  engine::Ref<engine::Transform> enemySpawn;
  engine::Ref<Obstacle> obstacle;
  engine::Ref<engine::OutlineMarker> obstacleOutline;
  engine::Ref<ChunkController> controller;

  void Initialize(ChunkController& _controller);
  void OnTriggerEnter(engine::Collider& other) override;
  // Ends this obstacle's highlight for good; bound in content.
  void RemoveIndicator();

  static void Reflect(engine::TypeBuilder<Chunk>& type);

 private:
  engine::Ref<engine::GameObject> indicator;
  engine::Ref<engine::FeedbackPlayer> _slowMo;
};

}  // namespace game
