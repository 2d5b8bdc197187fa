/*
 * Checks that initialising a level cell with a kind gives it the right sprite, width and
 * animation. Each table row is run against the cell template from the game's content, so a change
 * to the template or to a sprite can fail here as well as a change to the code. The sprite's real
 * proportions are read from its PNG and compared with the cell's.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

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
  // True when both scale and colour are expected to animate after Init.
  bool pulses;
};

void PrintTo(const CellCase& c, std::ostream* out) {
  *out << c.name;
}

// The size in pixels of a sprite of the game's content, read from its PNG header.
engine::Vector2 SpriteSize(const std::string& sprite) {
  // A PNG opens with an 8-byte signature, then the IHDR chunk's 4-byte length and 4-byte type, so
  // width starts at byte 16 and height at byte 20, both big-endian. Those 24 bytes are all that is
  // needed.
  std::ifstream file(std::filesystem::path(KORVANDEL_CONTENT_DIR) / (sprite + ".png"),
                     std::ios::binary);
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  EXPECT_TRUE(file) << sprite;
  const auto number = [&header](int at) {
    return static_cast<float>(header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 |
                              header[at + 3]);
  };
  return {number(16), number(20)};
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
  const engine::Vector2 size = engine::RectTransform::Of(*cell).sizeDelta();
  EXPECT_EQ(size, engine::Vector2(c.width, 200.0f));
  const engine::Vector2 sprite = SpriteSize(c.sprite);
  // Compares proportions, not pixel sizes: 60 x 200 needs a sprite ratio of 0.3, and the boss
  // cell's 150 x 200 needs 0.75.
  EXPECT_NEAR(sprite.x / sprite.y, size.x / size.y, 1e-3f) << "the sprite is drawn unstretched";
  const engine::Color restColour = cell->GetComponent<engine::Image>()->color();
  game.RunFor(0.2);
  // Comparing with the flag tests both directions: the current cell must have left its rest scale
  // and colour by 0.2 s, and the other kinds must not have changed.
  EXPECT_EQ(cell->transform().localScale() != engine::Vectors::one, c.pulses);
  EXPECT_EQ(cell->GetComponent<engine::Image>()->color() != restColour, c.pulses);
}

INSTANTIATE_TEST_SUITE_P(
    Table, UILevelPartTest,
    ::testing::Values(CellCase{"Current", Type::current, "ui/level_current", 60, true},
                      CellCase{"Passed", Type::passed, "ui/level_passed", 60, false},
                      CellCase{"Unpassed", Type::unpassed, "ui/level_unpassed", 60, false},
                      CellCase{"Boss", Type::boss, "ui/level_boss", 150, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
