#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "engine/content/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TestEngine.h"

namespace game::testing {

// The real game from its boot scene, waiting in the main menu.
class MainSceneRun : public ::testing::Test {
 protected:
  explicit MainSceneRun(engine::testing::TestEngineOptions options = {})
      : game(std::move(options)) {
    EXPECT_TRUE(engine::SceneManager::LoadSceneImmediately(0));
    game.RunFor(0.3);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "MainScene");
  }

  // A finger taps the middle of the named interface element, as a player would.
  void Tap(std::string_view element) {
    game.Tap(
        engine::RectTransform::Of(engine::testing::Named(element)).PixelAdjustedRect().center());
  }

  // The play button tapped and a second played: the character has boarded and the car drives.
  void StartTheRun() {
    Tap("PlayButton");
    game.RunFor(1.0);
  }

  engine::testing::TestEngine game;
};

}  // namespace game::testing
