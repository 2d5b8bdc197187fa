/*
 * Exercises the road streamer, which extends a chain of road pieces and, once the chain has
 * outgrown its limit, reuses the oldest piece. A helper lays a starting road from content
 * templates, and the tests then ask for pieces one at a time and inspect the list, which runs from
 * the oldest piece to the newest. Visibility, template choice and the state a recycled obstacle
 * keeps are checked through that same list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/world/Chunk.h"
#include "game/world/ChunkController.h"
#include "game/world/Obstacle.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

// A streamer over `laid` pieces of the game's plain road, end to end from the origin, with
// the game's own plain and obstacle templates and no enemy controller.
ChunkController& BuildRoad(int laid, int maxSize, int visible, float chance) {
  // The pieces and the references to them are gathered in step, so the streamer's list has the
  // same order as the road: for three pieces, x is 0, 50 and 100.
  nlohmann::json objects = nlohmann::json::array();
  nlohmann::json list = nlohmann::json::array();
  for (int i = 0; i < laid; ++i) {
    const std::string id = "piece" + std::to_string(i);
    objects.push_back(
        {{"id", id}, {"position", {50 * i, 0, 0}}, {"template", "templates/road/plain.json"}});
    list.push_back({{"ref", id}, {"component", "Chunk"}});
  }
  // The streamer is added after the pieces its list refers to.
  objects.push_back({{"id", "road"},
                     {"name", "Road"},
                     {"components",
                      {{{"type", "ChunkController"},
                        {"fields",
                         {{"_chunkListMaxSize", maxSize},
                          {"_visibleDistance", visible},
                          {"_chanceToSpawnObstacle", chance},
                          {"_chunkTemplatesList", {{{"template", "templates/road/plain.json"}}}},
                          {"_chunkTemplatesWithObstacles",
                           {{{"template", "templates/road/barrels.json"}},
                            {{"template", "templates/road/tanker.json"}}}},
                          {"_chunkList", list}}}}}}});
  const nlohmann::json document = {{"objects", objects}};
  EXPECT_NE(engine::Instantiate(std::make_shared<const engine::Template>("road.json", document)),
            nullptr);
  return engine::testing::Get<ChunkController>("Road");
}

// Active flags from the oldest piece to the newest, so the visible stretch shows up as a run of
// true at the end.
std::vector<bool> Shown(const ChunkController& road) {
  std::vector<bool> shown;
  for (const engine::Ref<Chunk>& chunk : road.chunkList())
    shown.push_back(chunk->gameObject().activeSelf());
  return shown;
}

TEST(ChunkControllerTest, GrowsPastItsLimitThenCarriesTheOldestPieceToTheFront) {
  engine::testing::TestEngine game;
  // Three pieces laid, a limit of 5, three visible and no obstacles.
  ChunkController& road = BuildRoad(3, 5, 3, 0.0f);
  game.Frame();
  // Held from the start so that the piece can be recognised by identity when it reappears at the
  // other end.
  const engine::Ref<Chunk> oldest = road.chunkList().front();

  road.GenerateNewChunk(false);
  // Four pieces with three visible: the newest three stay on and the oldest is switched off.
  EXPECT_EQ(Shown(road), (std::vector<bool>{false, true, true, true}));
  road.GenerateNewChunk(false);
  road.GenerateNewChunk(false);
  // The limit is passed by one before reuse begins: the list goes from 5 to 6, and from then on
  // its length stays the same.
  EXPECT_EQ(road.chunkList().size(), 6u);
  EXPECT_TRUE(road.usePool());
  EXPECT_EQ(Shown(road), (std::vector<bool>{false, false, false, true, true, true}));

  road.GenerateNewChunk(false);
  ASSERT_EQ(road.chunkList().size(), 6u);
  // The first piece moved from the front of the list to the back and was switched on again. It now
  // stands at x = 300, so the chain runs from 50 to 300.
  EXPECT_EQ(road.chunkList().back(), oldest);
  EXPECT_TRUE(oldest->gameObject().activeSelf());
  EXPECT_EQ(Shown(road), (std::vector<bool>{false, false, false, true, true, true}));
  // The chain stays straight and end to end, recycled piece included.
  for (std::size_t i = 0; i < road.chunkList().size(); ++i)
    EXPECT_EQ(road.chunkList()[i]->transform().position(),
              engine::Vector3(50.0f * static_cast<float>(i + 1), 0.0f, 0.0f));
}

struct ChanceCase {
  const char* name;
  float chance;
  bool obstacles;
};

void PrintTo(const ChanceCase& c, std::ostream* out) {
  *out << c.name;
}

class ChunkControllerChanceTest : public ::testing::TestWithParam<ChanceCase> {};

TEST_P(ChunkControllerChanceTest, NewPiecesComeFromTheTemplatesTheChancePicks) {
  engine::testing::TestEngine game;
  // One laid piece and twelve new ones make 13, below the limit of 20, so nothing is recycled and
  // the pieces after the first come straight from a template.
  ChunkController& road = BuildRoad(1, 20, 20, GetParam().chance);
  game.Frame();
  for (int i = 0; i < 12; ++i) road.GenerateNewChunk(false);
  // Starts at 1 because piece 0 was authored as plain road, whatever the chance.
  for (std::size_t i = 1; i < road.chunkList().size(); ++i) {
    const Chunk& chunk = *road.chunkList()[i];
    EXPECT_EQ(chunk.chunkWithObstacle, GetParam().obstacles) << "piece " << i;
    EXPECT_EQ(static_cast<bool>(chunk.obstacle), GetParam().obstacles) << "piece " << i;
    // A new piece must point back to the streamer that made it.
    EXPECT_EQ(chunk.controller.Get(), &road);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ChunkControllerChanceTest,
                         ::testing::Values(ChanceCase{"Always", 100.0f, true},
                                           ChanceCase{"Never", 0.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ChunkControllerTest, ARecycledObstaclePieceComesBackSpent) {
  engine::testing::TestEngine game;
  // With a limit of 2, the two calls below bring the list to three pieces and switch reuse on. A
  // chance of 100 makes both new pieces obstacles.
  ChunkController& road = BuildRoad(1, 2, 2, 100.0f);
  game.Frame();
  road.GenerateNewChunk(false);
  road.GenerateNewChunk(false);
  ASSERT_TRUE(road.usePool());
  // Index 1 is the first generated piece; index 0 is the plain one that was laid.
  const engine::Ref<Chunk> spent = road.chunkList()[1];
  Obstacle& obstacle = *spent->obstacle;
  // Spends the obstacle before its piece is carried forward. Recycling must not arm it again: it
  // stays triggered and its colliders stay off.
  obstacle.RunObstacleAnimation();
  road.GenerateNewChunk(false);  // carries the plain first piece forward
  road.GenerateNewChunk(false);  // and now the spent one
  ASSERT_EQ(road.chunkList().back(), spent);
  EXPECT_TRUE(obstacle.triggered);
  for (engine::Collider* collider : obstacle.gameObject().GetComponents<engine::Collider>())
    EXPECT_FALSE(collider->enabled());
}

TEST(ChunkControllerTest, ARoadWithoutTemplatesReportsAndLaysNothing) {
  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
  // Neither template list is authored. The one laid piece is well under the limit of 4, so the
  // streamer cannot fall back on recycling and has to look for a template.
  const nlohmann::json document = {
      {"objects",
       {{{"id", "piece"}, {"template", "templates/road/plain.json"}},
        {{"id", "road"},
         {"name", "Road"},
         {"components",
          {{{"type", "ChunkController"},
            {"fields",
             {{"_chunkListMaxSize", 4},
              {"_visibleDistance", 3},
              {"_chunkList", {{{"ref", "piece"}, {"component", "Chunk"}}}}}}}}}}}}};
  ASSERT_NE(engine::Instantiate(std::make_shared<const engine::Template>("road.json", document)),
            nullptr);
  ChunkController& road = engine::testing::Get<ChunkController>("Road");
  game.Frame();
  road.GenerateNewChunk(true);
  // The failed request leaves the list as it was, with no empty entry in it.
  EXPECT_EQ(road.chunkList().size(), 1u);
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{"CHUNK ERROR -> GenerateChunk: no plain road pieces"});
}

}  // namespace
}  // namespace game
