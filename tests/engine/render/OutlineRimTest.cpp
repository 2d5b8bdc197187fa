/*
 * Renders a scene with one outlined crate offscreen and counts the pixels in the rim's colour
 * before and after the crate grows and shrinks back. The camera and the crate's position stay the
 * same, so equal counts mean the large frame left nothing behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/content/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using testing::Near;

// The rim is worked out only round where the outlined objects are now: what an earlier frame
// left of them elsewhere draws no stroke.
TEST(OutlineRimTest, AnOutlinedObjectThatShrankLeavesNoRimWhereItWas) {
  testing::TempDir content;
  testing::WriteFile(content.path() / "build.json", R"({ "scenes": ["scenes/s.json"] })");
  testing::WriteFile(content.path() / "scenes/s.json", R"({ "objects": [
    { "id": "cam", "name": "Cam", "tag": "MainCamera", "position": [-10, 7, 0],
      "rotation": [20, 90, 0], "components": [{ "type": "Camera" }] },
    { "id": "crate", "name": "Crate", "position": [8, 1, 0], "scale": [1, 1, 1],
      "components": [{ "type": "MeshRenderer", "fields": { "mesh": "box", "color": "#3A7BD5" } },
                     { "type": "OutlineMarker" }] },
    { "id": "outline", "name": "Outline",
      "components": [{ "type": "OutlineEffect", "fields": { "fillAmount": 0 } }] } ] })");
  testing::OffscreenView view(content.path());
  ASSERT_TRUE(view.ready()) << view.error();
  ASSERT_TRUE(SceneManager::LoadSceneImmediately(0));
  // Reads the pixels kept by the latest Frames call, so it must be called after the frame it is
  // meant to measure.
  const auto rimPixels = [&view] {
    int count = 0;
    for (int y = 0; y < Screen::height(); ++y)
      for (int x = 0; x < Screen::width(); ++x) count += Near(view.At(x, y), {255, 219, 51}, 8);
    return count;
  };
  Transform& crate = testing::Named("Crate").transform();
  view.Frames(1);
  const int small = rimPixels();
  // Without a rim to begin with, the final comparison would pass as 0 equal to 0.
  ASSERT_GT(small, 0);
  crate.localScale({6, 6, 6});
  // This frame has to be drawn, since it is what leaves a larger outline behind for the next one.
  view.Frames(1);
  crate.localScale({1, 1, 1});
  view.Frames(1);
  EXPECT_EQ(rimPixels(), small) << "only the small crate's rim";
}

}  // namespace
}  // namespace engine
