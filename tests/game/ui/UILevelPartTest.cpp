#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UILevelPart.h"
#include "tests/game/ui/UIControllerTestSupport.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

using Type = UILevelPart::PreparationType;

struct CellCase {
  const char* name;
  Type type;
  const char* sprite;
  float width;
  bool pulses;
};

void PrintTo(const CellCase& c, std::ostream* out) {
  *out << c.name;
}

class UILevelPartTest : public ::testing::TestWithParam<CellCase> {};

// On the game's own cell template.
TEST_P(UILevelPartTest, ShapesTheCellForItsKind) {
  const CellCase& c = GetParam();
  engine::testing::TestEngine game;
  engine::GameObject* cell =
      engine::Instantiate(ui_test::ContentTemplate("templates/hud_level_cell.json"));
  ASSERT_NE(cell, nullptr);
  cell->GetComponent<UILevelPart>()->Init(c.type);
  EXPECT_EQ(cell->GetComponent<engine::Image>()->sprite(), c.sprite);
  EXPECT_EQ(engine::RectTransform::Of(*cell).sizeDelta(), engine::Vector2(c.width, 200.0f));
  const engine::Color restColour = cell->GetComponent<engine::Image>()->color();
  game.RunFor(0.2);
  EXPECT_EQ(cell->transform().localScale() != engine::Vectors::one, c.pulses);
  EXPECT_EQ(cell->GetComponent<engine::Image>()->color() != restColour, c.pulses);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UILevelPartTest,
    ::testing::Values(CellCase{"Current", Type::current, "ui/level_current", 45, true},
                      CellCase{"Passed", Type::passed, "ui/level_passed", 45, false},
                      CellCase{"Unpassed", Type::unpassed, "ui/level_unpassed", 45, false},
                      CellCase{"Boss", Type::boss, "ui/level_boss", 170, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
