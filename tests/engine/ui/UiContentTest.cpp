/*
 * Reads a small menu from JSON through ContentLibrary and checks that the authored values reach
 * live UI components and that its button works. The fixture writes kMenu to a temporary directory,
 * reads it into objects, records a pointer to each by name and hands ownership to the world's
 * active scene. One test then compares component fields and the resulting layout. The other
 * injects touches and counts the calls that the button's authored click makes on a component
 * defined here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "engine/core/World.h"
#include "engine/input/InputInjector.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine::ui_test {
namespace {

class UiTestCounter : public Behaviour {
 public:
  void Count() { ++count; }
  int count = 0;

  // The name given here is the one the menu's onClick entry puts in "call", so the two texts must
  // change together.
  static void Reflect(TypeBuilder<UiTestCounter>& type) {
    type.Method("Count", &UiTestCounter::Count);
  }
};

// Constructed during static initialisation, so the type name is registered before any test reads a
// menu that contains it.
const ComponentRegistration<UiTestCounter> registration{"UiTestCounter"};

// A bottom panel at half opacity with a play button and its caption, for a 1080 x 1920
// reference fitted by height.
constexpr const char* kMenu = R"({ "objects": [
  { "id": "canvas", "components": [
    { "type": "RectTransform" },
    { "type": "CanvasScaler",
      "fields": { "referenceResolution": [1080, 1920], "matchWidthOrHeight": 1 } },
    { "type": "Canvas", "fields": { "sortingOrder": 2 } } ] },
  { "id": "panel", "parent": "canvas", "components": [
    { "type": "RectTransform",
      "fields": { "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                  "anchoredPosition": [0, 100], "sizeDelta": [0, 300] } },
    { "type": "CanvasGroup",
      "fields": { "alpha": 0.5, "interactable": true, "blocksRaycasts": true } } ] },
  { "id": "play", "parent": "panel", "components": [
    { "type": "RectTransform", "fields": { "sizeDelta": [400, 200] } },
    { "type": "Image", "fields": { "sprite": "ui/play", "color": "#FF8000" } },
    { "type": "Button",
      "fields": { "interactable": true,
                  "onClick": [{ "target": "counter", "call": "Count" }] } } ] },
  { "id": "caption", "parent": "play", "components": [
    { "type": "RectTransform",
      "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } },
    { "type": "Text",
      "fields": { "text": "PLAY", "fontSize": 64, "alignment": "MiddleCenter",
                  "color": [1, 1, 1], "raycastTarget": false } } ] },
  { "id": "counter", "components": [{ "type": "UiTestCounter" }] }
] })";

class UiContentTest : public ::testing::Test {
 protected:
  UiContentTest() {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the library opens it.
    std::ofstream(content.path() / "menu.json") << kMenu;
    auto objects = ContentLibrary(content.path()).ReadObjects("menu.json");
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(log.errors().empty()) << log.errors().front();
    // A constructor cannot use the ASSERT macros. A failed read leaves the map empty instead, and
    // each test asserts five names before it looks one up, because at() throws for a missing name.
    if (!objects) return;
    // The raw pointers are taken before the vector is moved into the world, which owns the objects
    // from then on.
    for (const auto& object : *objects) named[object->name()] = object.get();
    game.engine().world().Adopt(game.engine().world().activeScene(), std::move(*objects));
  }

  GameObject& Named(const std::string& name) { return *named.at(name); }

  // Declared before the engine, so the size is set when the engine is constructed. It is half the
  // reference on both axes: 960 / 1920 = 0.5.
  ScreenSize screen{540, 960};
  testing::TestEngine game;
  testing::TempDir content;
  testing::LogCapture log;
  std::map<std::string, GameObject*> named;
};

TEST_F(UiContentTest, AuthoredFieldsArriveUnderTheirNames) {
  ASSERT_EQ(named.size(), 5u);
  EXPECT_EQ(Named("canvas").GetComponent<Canvas>()->sortingOrder(), 2);
  EXPECT_FLOAT_EQ(Named("canvas").GetComponent<Canvas>()->scaleFactor(), 0.5f);
  // The caption and the button have no group of their own; the half opacity comes from the panel
  // two levels up.
  EXPECT_FLOAT_EQ(CanvasGroup::Inherited(Named("caption")).alpha, 0.5f);
  const Image& image = *Named("play").GetComponent<Image>();
  EXPECT_EQ(image.sprite(), "ui/play");
  EXPECT_EQ(image.color(), (Color{1.0f, 128.0f / 255.0f, 0.0f, 1.0f}));
  const Text& caption = *Named("caption").GetComponent<Text>();
  EXPECT_EQ(caption.text(), "PLAY");
  EXPECT_EQ(caption.fontSize(), 64);
  EXPECT_EQ(caption.alignment(), TextAnchor::MiddleCenter);
  EXPECT_FALSE(caption.raycastTarget());
  // Anchors spanning the whole parent with a zero sizeDelta give the caption its parent's size, in
  // layout units and not in pixels.
  EXPECT_TRUE(Near(Named("caption").GetComponent<RectTransform>()->rect().size(), {400, 200}));
  // The panel's bottom edge is at 100 units and its height is 300, so its centre is at 250 units,
  // or 125 pixels at scale 0.5.
  EXPECT_TRUE(Near(ScreenPosition(Named("play")), {270, 125}));
}

TEST_F(UiContentTest, TheAuthoredClickRunsOncePerTapOnTheButton) {
  ASSERT_EQ(named.size(), 5u);
  // A frame runs after each touch event, so the press and the release are handled in separate
  // frames.
  const auto tap = [this](Vector2 at) {
    InputInjector::TouchDown(1, at);
    game.Frame();
    InputInjector::TouchUp(1, at);
    game.Frame();
  };
  tap({270, 125});
  EXPECT_EQ(Named("counter").GetComponent<UiTestCounter>()->count, 1);
  // The button is 400 units or 200 pixels wide around x = 270, so it ends at x = 370 and this tap
  // lands 5 pixels past it.
  tap({375, 125});
  EXPECT_EQ(Named("counter").GetComponent<UiTestCounter>()->count, 1) << "beside the button";
}

}  // namespace
}  // namespace engine::ui_test
