#include <gtest/gtest.h>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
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
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    engine::GameObject& eye = engine::GameObject::Create("Main Camera");
    eye.tag("MainCamera");
    camera = &eye.AddComponent<engine::Camera>();
  }
  // Far to the right of whatever the camera looks at.
  engine::Transform& target = engine::GameObject::Create("obstacle").transform();
  target.position(camera->transform().position() + camera->transform().forward() * 10.0f +
                  camera->transform().right() * 1000.0f);

  indicator->ChangeIndicatorState(&target, true);
  game.RunFor(0.6);
  EXPECT_FLOAT_EQ(indicator->gameObject().GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
  engine::GameObject* marker = nullptr;
  for (engine::GameObject* object : engine::ActiveObjects()) {
    if (object->name() == "IndicatorMarker") marker = object;
  }
  ASSERT_NE(marker, nullptr);
  // A 120 px marker on a canvas in screen pixels: its centre stops 60 px inside the edge.
  EXPECT_NEAR(marker->transform().position().x, engine::Screen::width() - 60.0f, 1e-3f);
}

}  // namespace
}  // namespace game
