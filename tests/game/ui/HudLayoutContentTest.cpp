#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIController.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

constexpr int kMainScene = 1;

// The screen areas of the active objects called `name`, in creation order.
std::vector<engine::Rect> AreasOf(const std::string& name) {
  std::vector<engine::Rect> areas;
  for (engine::GameObject* object : engine::ActiveObjects())
    if (object->name() == name)
      areas.push_back(object->GetComponent<engine::RectTransform>()->PixelAdjustedRect());
  return areas;
}

// Side by side from left to right, none over another, all on the screen.
void ExpectInARowOnScreen(const std::vector<engine::Rect>& areas) {
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_GE(areas[i].x, 0.0f) << i;
    EXPECT_LE(areas[i].max().x, static_cast<float>(engine::Screen::width())) << i;
    if (i > 0) {
      EXPECT_GT(areas[i].x, areas[i - 1].max().x) << i;
    }
  }
}

TEST(HudLayoutContentTest, LevelCellsAndEnemyIconsStandInARow) {
  engine::testing::TestEngine game;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(kMainScene));
  game.Frame();
  const std::vector<engine::Rect> cells = AreasOf("LevelCell");
  ASSERT_GE(cells.size(), 2u);
  ExpectInARowOnScreen(cells);

  engine::FindObjectOfType<UIController>()->StartLevelUI();
  game.RunFor(2.0);
  const std::vector<engine::Rect> icons = AreasOf("EnemyIcon");
  ASSERT_GE(icons.size(), 2u);
  ExpectInARowOnScreen(icons);
}

// Everything the HUD shows at the top of the screen: the counters, the level bar with its cells
// and numbers, the skulls of the enemies to kill and the settings button.
TEST(HudLayoutContentTest, TheTopOfTheHudLeavesTheChaseTheRestOfTheScreen) {
  engine::testing::TestEngine game;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(kMainScene));
  game.Frame();
  engine::FindObjectOfType<UIController>()->StartLevelUI();
  game.RunFor(2.0);
  // The top 18 % of the screen at most: below it the chasers must show.
  const float lowestAllowed = 0.82f * static_cast<float>(engine::Screen::height());
  for (const char* name : {"MoneyCount", "GemsCount", "LevelBar", "LevelCurrent", "LevelNext",
                           "LevelCell", "EnemyIcons", "EnemyIcon", "SettingsButton"}) {
    const std::vector<engine::Rect> areas = AreasOf(name);
    ASSERT_FALSE(areas.empty()) << name;
    for (const engine::Rect& area : areas) EXPECT_GE(area.y, lowestAllowed) << name;
  }
}

}  // namespace
}  // namespace game
