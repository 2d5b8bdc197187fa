#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/store/StoreService.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/LevelConfiguration.h"
#include "game/flow/LevelManager.h"
#include "game/flow/Saves.h"
#include "game/ui/UIController.h"
#include "game/ui/UIIndicator.h"
#include "tests/support/ScreenSize.h"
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

// The first level, and the last of the last stage, which asks for the most kills.
class HudRowTest : public ::testing::TestWithParam<int> {};

TEST_P(HudRowTest, LevelCellsAndEnemyIconsStandInARow) {
  engine::testing::TestEngine game;
  engine::CurrentSaveStore().SaveInt(Saves::STAGE_SAVEKEY, GetParam());
  engine::CurrentSaveStore().SaveInt(Saves::LEVEL_SAVEKEY, GetParam() == 0 ? 0 : 4);
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(kMainScene));
  game.Frame();
  const std::vector<engine::Rect> cells = AreasOf("LevelCell");
  ASSERT_GE(cells.size(), 2u);
  ExpectInARowOnScreen(cells);

  engine::FindObjectOfType<UIController>()->StartLevelUI();
  game.RunFor(2.0);
  const std::vector<engine::Rect> icons = AreasOf("EnemyIcon");
  ASSERT_GE(icons.size(), 2u);
  EXPECT_EQ(static_cast<int>(icons.size()),
            Singleton<LevelManager>::Instance().GetLastLevelConfiguration().enemysCount);
  ExpectInARowOnScreen(icons);
}

INSTANTIATE_TEST_SUITE_P(FirstAndLongest, HudRowTest, ::testing::Values(0, 2),
                         [](const auto& info) {
                           return info.param == 0 ? "First" : "LastOfStage3";
                         });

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

struct Phone {
  const char* name;
  int width;
  int height;
};

void PrintTo(const Phone& phone, std::ostream* out) {
  *out << phone.name;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.max().x && b.x < a.max().x && a.y < b.max().y && b.y < a.max().y;
}

struct Area {
  std::string name;
  engine::Rect rect;
};

// The HUD of a run on phones of several shapes: what it shows at the top (the counters, the
// level bar and its numbers, the skulls, the settings button) and the dynamite box at the bottom.
class HudOnPhonesTest : public ::testing::TestWithParam<Phone> {
 protected:
  HudOnPhonesTest() : screen_(GetParam().width, GetParam().height) {
    EXPECT_TRUE(engine::SceneManager::LoadSceneImmediately(kMainScene));
    game.Frame();
    engine::FindObjectOfType<UIController>()->StartLevelUI();
    game.RunFor(2.0);
  }
  static std::vector<Area> Elements(const std::vector<std::string>& names) {
    std::vector<Area> areas;
    for (const std::string& name : names) {
      const std::vector<engine::Rect> found = AreasOf(name);
      EXPECT_FALSE(found.empty()) << name;
      for (const engine::Rect& rect : found) areas.push_back({name, rect});
    }
    return areas;
  }
  static std::vector<Area> TopOfTheHud() {
    return Elements({"MoneyCount", "GemsCount", "LevelBar", "LevelCurrent", "LevelNext",
                     "EnemyIcon", "SettingsButton"});
  }

  engine::testing::ScreenSize screen_;
  engine::testing::TestEngine game;
};

TEST_P(HudOnPhonesTest, NothingAtTheTopOverlapsAnythingElseAndAllOfItKeepsToTheTop) {
  const std::vector<Area> areas = TopOfTheHud();
  const float lowestAllowed = 0.82f * static_cast<float>(engine::Screen::height());
  for (std::size_t i = 0; i < areas.size(); ++i) {
    EXPECT_GE(areas[i].rect.x, 0.0f) << areas[i].name;
    EXPECT_LE(areas[i].rect.max().x, static_cast<float>(engine::Screen::width())) << areas[i].name;
    EXPECT_GE(areas[i].rect.y, lowestAllowed) << areas[i].name;
    for (std::size_t j = i + 1; j < areas.size(); ++j)
      EXPECT_FALSE(Overlap(areas[i].rect, areas[j].rect))
          << areas[i].name << " and " << areas[j].name;
  }
  // The cells stand within the bar across; they are taller than it, clear above and below
  // what they draw.
  const engine::Rect bar = AreasOf("LevelBar").front();
  for (const engine::Rect& cell : AreasOf("LevelCell")) {
    EXPECT_GE(cell.x, bar.x);
    EXPECT_LE(cell.max().x, bar.max().x);
  }
}

// Wherever the obstacle is, in front of the camera or behind it, the marker keeps clear of the
// HUD at the top and of the dynamite box at the bottom.
TEST_P(HudOnPhonesTest, TheObstacleMarkerKeepsClearOfTheHud) {
  std::vector<Area> hud = TopOfTheHud();
  for (const Area& box : Elements({"DynamiteHud", "DynamiteWarning"})) hud.push_back(box);
  UIIndicator* indicator = engine::FindObjectOfType<UIIndicator>();
  ASSERT_NE(indicator, nullptr);
  const engine::Transform& camera = engine::Camera::main()->transform();
  engine::Transform& target = engine::GameObject::Create("obstacle").transform();
  indicator->ChangeIndicatorState(&target, true);
  struct Place {
    const char* name;
    float ahead, right, up;
  };
  for (const Place& place : {Place{"top left", 10, -1000, 1000}, Place{"top", 10, 0, 1000},
                             Place{"top right", 10, 1000, 1000}, Place{"horizon", 300, 0, 0},
                             Place{"bottom", 10, 0, -1000}, Place{"behind left", -10, -5, 0},
                             Place{"behind right", -10, 5, 0}}) {
    SCOPED_TRACE(place.name);
    target.position(camera.position() + camera.forward() * place.ahead +
                    camera.right() * place.right + camera.up() * place.up);
    game.RunFor(0.1);
    for (const char* part : {"IndicatorMarker", "IndicatorArrow"}) {
      const engine::Rect marker = AreasOf(part).front();
      EXPECT_GE(marker.x, 0.0f) << part;
      EXPECT_GE(marker.y, 0.0f) << part;
      EXPECT_LE(marker.max().x, static_cast<float>(engine::Screen::width())) << part;
      EXPECT_LE(marker.max().y, static_cast<float>(engine::Screen::height())) << part;
      for (const Area& element : hud)
        EXPECT_FALSE(Overlap(marker, element.rect)) << part << " over " << element.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, HudOnPhonesTest,
                         ::testing::Values(Phone{"Phone9x16", 1080, 1920},
                                           Phone{"SmallPhone9x16", 540, 960},
                                           Phone{"Phone9x19", 1080, 2340},
                                           Phone{"Phone9x20", 720, 1600},
                                           Phone{"Phone9x21", 1080, 2520}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
