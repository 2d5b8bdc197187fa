#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIIndicator.h"
#include "tests/support/TestEngine.h"

namespace game {
namespace {

TEST(UIIndicatorInSceneTest, TheAuthoredMarkerFadesInAndStaysWhollyOnScreen) {
  engine::testing::TestEngine game;
  ASSERT_TRUE(engine::SceneManager::LoadSceneImmediately(1));
  game.Frame();
  UIIndicator* indicator = engine::FindObjectOfType<UIIndicator>();
  ASSERT_NE(indicator, nullptr);
  // The scene's own camera: a scene without one would leave the indicator nothing to project.
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  // Far to the right of and above whatever the camera looks at.
  engine::Transform& target = engine::GameObject::Create("obstacle").transform();
  target.position(camera->transform().position() + camera->transform().forward() * 10.0f +
                  camera->transform().right() * 1000.0f + camera->transform().up() * 1000.0f);

  indicator->ChangeIndicatorState(&target, true);
  game.RunFor(0.6);
  engine::CanvasGroup* group = indicator->gameObject().GetComponent<engine::CanvasGroup>();
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
  engine::GameObject* frame = nullptr;
  engine::GameObject* marker = nullptr;
  for (engine::GameObject* object : engine::ActiveObjects()) {
    if (object->name() == "IndicatorFrame") frame = object;
    if (object->name() == "IndicatorMarker") marker = object;
  }
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(marker, nullptr);
  // The 120 x 840 frame (a layout unit is a pixel on this 1080 x 1920 screen) stops its centre
  // 60 px inside the right edge and 420 px below the top: the marker in its middle stays wholly
  // on screen, below the HUD.
  const engine::Vector3 corner = frame->transform().position();
  EXPECT_NEAR(corner.x, engine::Screen::width() - 60.0f, 1e-3f);
  EXPECT_NEAR(corner.y, engine::Screen::height() - 420.0f, 1e-3f);
  EXPECT_EQ(marker->transform().position(), corner);
  const engine::Rect shown = engine::RectTransform::Of(*marker).PixelAdjustedRect();
  EXPECT_LE(shown.max().x, static_cast<float>(engine::Screen::width()));
  EXPECT_LE(shown.max().y, 0.82f * static_cast<float>(engine::Screen::height()));

  indicator->ChangeIndicatorState(&target, false);
  target.position(target.position() - camera->transform().right() * 2000.0f);
  game.RunFor(0.6);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  EXPECT_EQ(frame->transform().position(), corner) << "a hidden marker stays where it was";
}

}  // namespace
}  // namespace game
