/*
 * Runs the obstacle finder in a small scene built from JSON and checks which obstacle it picks as
 * the player moves and obstacles come or go. Each test lays out the scene through the fixture,
 * lets game time run so that the finder can react, then reads its public state and the info lines
 * it logged. Obstacles lie along the x axis, so each distance is simply the difference between two
 * x values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "game/ui/ObstacleFinder.h"
#include "game/world/Obstacle.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using engine::testing::Get;
using engine::testing::Named;

void Author(const nlohmann::json& objects) {
  const nlohmann::json document = {{"objects", objects}};
  EXPECT_NE(engine::Instantiate(std::make_shared<const engine::Template>("finder.json", document)),
            nullptr);
}

// The name doubles as the id, so the "target" reference points back at the obstacle itself and the
// tests can look it up by the same word.
nlohmann::json ObstacleAt(const std::string& name, float x) {
  return {{"id", name},
          {"name", name},
          {"position", {x, 0, 0}},
          {"components", {{{"type", "Obstacle"}, {"fields", {{"target", {{"ref", name}}}}}}}}};
}

// The finder with the default threshold of 20, measuring from a player at the origin, and the
// obstacles already in the scene.
class ObstacleFinderTest : public ::testing::Test {
 protected:
  // Obstacles are named by their place in the list, "obstacle0" first. The closing frame lets the
  // finder start before a test looks at it.
  void Build(const std::vector<float>& obstacleXs) {
    nlohmann::json objects = {{{"id", "player"}, {"name", "Player"}},
                              {{"id", "finder"},
                               {"name", "Finder"},
                               {"components",
                                {{{"type", "ObstacleFinder"},
                                  {"fields", {{"_playerTransform", {{"ref", "player"}}}}}}}}}};
    for (std::size_t i = 0; i < obstacleXs.size(); ++i)
      objects.push_back(ObstacleAt("obstacle" + std::to_string(i), obstacleXs[i]));
    Author(objects);
    game.Frame();
  }
  static ObstacleFinder& Finder() { return Get<ObstacleFinder>("Finder"); }
  static void MovePlayer(float x) { Named("Player").transform().position({x, 0.0f, 0.0f}); }
  // Counts whole-line matches since the fixture was made. Totals are never reset, so later
  // expectations include earlier events.
  int Count(const std::string& line) const {
    return static_cast<int>(std::count(log.infos().begin(), log.infos().end(), line));
  }

  engine::testing::TestEngine game;
  engine::testing::LogCapture log;
};

TEST_F(ObstacleFinderTest, WithNoObstaclesItNeverShowsTheIndicator) {
  Build({});
  game.RunFor(1.0);
  EXPECT_TRUE(log.infos().empty());
  EXPECT_EQ(Finder().minimumIndex, -1);
}

TEST_F(ObstacleFinderTest, ShowsTheNearObstacleOnceAndHidesItOnceWhenItIsFar) {
  Build({15.0f});
  game.RunFor(0.5);
  EXPECT_EQ(Count("SHOW INDICATOR"), 1) << "once, not every step";
  EXPECT_EQ(Finder().minimumObstacle.Get(), &Get<Obstacle>("obstacle0"));
  MovePlayer(-5.5f);  // 20.5 away
  game.RunFor(0.5);
  EXPECT_EQ(Count("Remove Indicator"), 1);
  EXPECT_FALSE(Finder().minimumObstacle);
  EXPECT_EQ(Count("SHOW INDICATOR"), 1);
}

TEST_F(ObstacleFinderTest, AtExactlyTheThresholdTheIndicatorStaysShown) {
  Build({15.0f});
  game.RunFor(0.2);
  // 15 - (-5) is exactly 20, a value floats hold without rounding, so this tests equality with the
  // threshold.
  MovePlayer(-5.0f);
  game.RunFor(0.5);
  EXPECT_EQ(Count("Remove Indicator"), 0);
  EXPECT_TRUE(Finder().minimumObstacle);
}

TEST_F(ObstacleFinderTest, AnObstacleLaidAfterTheFinderStartedIsWatchedToo) {
  // At 100 it is listed but out of range, which leaves the later one, 10 away, as the sole
  // candidate.
  Build({100.0f});
  ASSERT_EQ(Finder().obstacles.size(), 1u);
  // The array is spelled out because a brace list around a single json value may be read as that
  // value itself.
  Author(nlohmann::json::array({ObstacleAt("later", 10.0f)}));
  game.Frame();
  EXPECT_EQ(Finder().obstacles.size(), 2u);
  game.RunFor(0.2);
  EXPECT_EQ(Finder().minimumObstacle.Get(), &Get<Obstacle>("later"));
}

TEST_F(ObstacleFinderTest, AnotherObstacleTakesOverOnlyWhenCloserThanTheNearestSeen) {
  Build({12.0f, 14.0f});
  game.RunFor(0.2);
  ASSERT_EQ(Finder().minimumObstacle.Get(), &Get<Obstacle>("obstacle0"));
  MovePlayer(20.0f);  // now obstacle1 is 6 away and obstacle0 8: 6 < 12, obstacle1 takes over
  game.RunFor(0.2);
  EXPECT_EQ(Finder().minimumObstacle.Get(), &Get<Obstacle>("obstacle1"));
  EXPECT_EQ(Count("SHOW INDICATOR"), 2);
}

TEST_F(ObstacleFinderTest, AnObstacleSetOffLosesTheIndicatorAndTheNextArmedOneTakesOver) {
  Build({12.0f, 16.0f});
  game.RunFor(0.2);
  ASSERT_EQ(Finder().minimumObstacle.Get(), &Get<Obstacle>("obstacle0"));
  // The player has not moved: obstacle0 is still 12 away, so only its being set off can cost it
  // the indicator. obstacle1, at 16, is within 20 and follows.
  Get<Obstacle>("obstacle0").RunObstacleAnimation();
  game.RunFor(0.2);
  EXPECT_EQ(Finder().minimumObstacle.Get(), &Get<Obstacle>("obstacle1"));
  Get<Obstacle>("obstacle1").RunObstacleAnimation();
  game.RunFor(0.2);
  EXPECT_FALSE(Finder().minimumObstacle);
  EXPECT_EQ(Count("Remove Indicator"), 2);
  // Distances are now 0 and 4, well within range, so nearness alone would bring the indicator
  // back.
  MovePlayer(12.0f);  // right at the spent ones
  game.RunFor(0.2);
  EXPECT_EQ(Count("SHOW INDICATOR"), 2) << "never shown again";
}

}  // namespace
}  // namespace game
