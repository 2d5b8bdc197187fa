/*
 * Checks the draw list that the headless renderer keeps for the last frame against the objects
 * alive in the real main scene. The fixture starts from the main menu that its base class has
 * reached, and the tests count meshes, quads and text runs in the menu and again during a run. The
 * mesh count is compared with one taken directly from the world.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "tests/game/MainSceneRun.h"

namespace game {
namespace {

// The headless game draws nothing but builds every frame's draw list as the window would.
class MainSceneDrawListTest : public testing::MainSceneRun {
 protected:
  // The base class is constructed first, so the engine already exists when the reference is bound.
  // The engine also outlives it, as base members are destroyed after derived ones.
  MainSceneDrawListTest() : renderer(game.engine().Service<engine::NullRenderer>()) {
    game.Frame();
  }

  const engine::DrawList& frame() const { return renderer.lastFrame(); }
  // The whole text of a run must match, not a part of it. Interface items that are not text runs
  // give a null pointer and are passed over.
  bool Shows(std::string_view text) const {
    return std::any_of(frame().interface.begin(), frame().interface.end(), [&](const auto& item) {
      const auto* run = std::get_if<engine::TextRun>(&item);
      return run && run->text == text;
    });
  }
  // Counts only enabled renderers that have a mesh, since the others add no instance to the list.
  static std::size_t MeshesShown() {
    const auto renderers = engine::FindObjectsOfType<engine::MeshRenderer>();
    return static_cast<std::size_t>(std::count_if(
        renderers.begin(), renderers.end(),
        [](const engine::MeshRenderer* mesh) { return mesh->enabled() && mesh->sharedMesh(); }));
  }

  engine::NullRenderer& renderer;
};

TEST_F(MainSceneDrawListTest, TheMenuIsTheRoadUnderTheMenusRectanglesAndLabels) {
  ASSERT_TRUE(frame().world.has_value()) << "the main camera sees the road";
  EXPECT_EQ(frame().MeshInstances(), MeshesShown());
  // Without a lower bound the equality above would also hold for an empty world, as 0 equals 0.
  EXPECT_GT(frame().MeshInstances(), 50u);
  EXPECT_GT(frame().InterfaceQuads(), 5u);
  EXPECT_GT(frame().TextRuns(), 0u);
  EXPECT_TRUE(Shows("PLAY"));
}

TEST_F(MainSceneDrawListTest, InARunTheListFollowsTheWorldFrameByFrame) {
  StartTheRun();
  EXPECT_FALSE(Shows("PLAY")) << "the menu is gone";
  game.RunFor(2.0);
  EXPECT_EQ(frame().MeshInstances(), MeshesShown());
  EXPECT_GT(frame().TextRuns(), 0u) << "the HUD's labels";
}

}  // namespace
}  // namespace game
