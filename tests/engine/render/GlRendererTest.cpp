#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/render/BuiltinShapes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/OffscreenView.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneObjects.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

using testing::Near;
using testing::Rgb;

// A camera 7 up and 10 back from the road's start, looking along the road (+x) and a little
// down; the horizon lies a little above the middle of the picture.
constexpr const char* kCamera = R"(
  { "id": "cam", "name": "Cam", "tag": "MainCamera", "position": [-10, 7, 0],
    "rotation": [20, 90, 0], "components": [{ "type": "Camera" }] })";

constexpr const char* kRoad = R"(
  { "id": "road", "name": "Road", "position": [200, -0.1, 0], "scale": [420, 0.2, 16],
    "components": [{ "type": "MeshRenderer", "fields": { "mesh": "box", "color": "#5A5E66" } }] })";

// One scene of the given objects in a content folder of its own.
class GlRendererTest : public ::testing::Test {
 protected:
  testing::TempDir content;

  std::unique_ptr<testing::OffscreenView> Open(const std::string& objects) {
    testing::WriteFile(content.path() / "build.json", R"({ "scenes": ["scenes/s.json"] })");
    testing::WriteFile(content.path() / "scenes/s.json", "{ \"objects\": [" + objects + "] }");
    auto view = std::make_unique<testing::OffscreenView>(content.path());
    if (view->ready()) {
      EXPECT_TRUE(SceneManager::LoadSceneImmediately(0));
    }
    return view;
  }
};

// The sky is blue above the horizon, the road is grey below it: the camera, the lit material
// and the sky all work together.
TEST_F(GlRendererTest, RoadBelowTheHorizonAndSkyAboveIt) {
  auto view = Open(std::string(kCamera) + "," + kRoad);
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  const Rgb sky = view->At(135, 470);
  EXPECT_GT(sky[2], sky[0] + 40) << "blue at the top";
  const Rgb road = view->At(135, 20);
  EXPECT_LT(std::abs(road[0] - road[2]), 40) << "grey at the bottom";
  EXPECT_LT(road[0], 200);
  EXPECT_FALSE(Near(view->At(135, 470), view->At(135, 20), 40));
}

TEST_F(GlRendererTest, ATintedMeshTakesItsRenderersColour) {
  auto view = Open(std::string(kCamera) + "," + kRoad + R"(,
    { "id": "car", "name": "Car", "position": [8, 0.7, 0], "scale": [4.4, 1.4, 2],
      "components": [{ "type": "MeshRenderer", "fields": { "mesh": "box", "color": "#D64541" } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  const Rgb car = view->At(135, 235);
  EXPECT_GT(car[0], car[1] + 60) << "red in the middle of the picture";
}

TEST_F(GlRendererTest, APlayingParticleSystemChangesTheFrame) {
  auto view = Open(std::string(kCamera) + "," + kRoad + R"(,
    { "id": "fx", "name": "Fx", "position": [10, 2, 0],
      "components": [{ "type": "ParticleSystem", "fields": { "rateOverTime": 200,
        "startLifetime": 1, "startSpeed": 2, "startSize": 0.6, "startColor": "#FF9020" } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(20);
  const std::vector<unsigned char> still = view->pixels();
  testing::Get<ParticleSystem>("Fx").Play();
  view->Frames(20);
  EXPECT_NE(view->pixels(), still);
}

// A shot flying across the view leaves a bright streak on the road behind it; switched off,
// the same frame shows only the road there.
TEST_F(GlRendererTest, AnAdditiveTrailLightsUpThePathBehindAMovingObject) {
  auto view = Open(std::string(kCamera) + "," + kRoad + R"(,
    { "id": "shot", "name": "Shot", "position": [10, 1, -4],
      "components": [{ "type": "TrailRenderer", "fields": { "time": 1, "startWidth": 0.4,
        "endWidth": 0.4, "startColor": "#FFD080", "endColor": "#FFD080", "additive": true } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  engine::Transform& shot = testing::Named("Shot").transform();
  for (int frame = 0; frame < 20; ++frame) {
    shot.position(shot.position() + Vector3(0.0f, 0.0f, 0.4f));
    view->Frames(1);
  }
  // The path crosses the picture from side to side a little above its middle, over the road.
  const auto band = [&] {
    std::vector<int> sums;
    for (int y = 250; y < 280; ++y)
      for (int x = 40; x < 230; ++x) {
        const Rgb at = view->At(x, y);
        sums.push_back(at[0] + at[1] + at[2]);
      }
    return sums;
  };
  const std::vector<int> withTrail = band();
  testing::Get<TrailRenderer>("Shot").enabled(false);
  view->Redraw();
  const std::vector<int> without = band();
  int lit = 0;
  for (std::size_t i = 0; i < without.size(); ++i) lit += withTrail[i] > without[i] + 60;
  EXPECT_GT(lit, 300) << "a streak several pixels wide across most of the picture";
}

TEST_F(GlRendererTest, TheOutlineFillChangesTheOutlinedPixels) {
  auto view = Open(std::string(kCamera) + "," + kRoad + R"(,
    { "id": "crate", "name": "Crate", "position": [8, 1, 0], "scale": [2, 2, 2],
      "components": [{ "type": "MeshRenderer", "fields": { "mesh": "box", "color": "#3A7BD5" } },
                     { "type": "OutlineMarker" }] },
    { "id": "outline", "name": "Outline",
      "components": [{ "type": "OutlineEffect", "fields": { "fillAmount": 0 } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  const std::vector<unsigned char> empty = view->pixels();
  testing::Get<OutlineEffect>("Outline").fillAmount(1.0f);
  view->Redraw();
  const std::vector<unsigned char> filled = view->pixels();
  EXPECT_NE(filled, empty);
  testing::Get<OutlineEffect>("Outline").enabled(false);
  view->Redraw();
  const std::vector<unsigned char> off = view->pixels();
  EXPECT_NE(off, empty) << "the rim goes with the effect";
}

// Meshes, pictures, the glyph atlas and the render targets are made when content loads (or when
// code first gives a renderer a mesh), so a frame of the world at its busiest makes no GL object.
TEST_F(GlRendererTest, FramesMakeNoGlObjectsOnceTheContentIsIn) {
  auto view = Open(std::string(kCamera) + "," + kRoad + R"(,
    { "id": "crate", "name": "Crate", "position": [8, 1, 0], "scale": [2, 2, 2],
      "components": [{ "type": "MeshRenderer", "fields": { "mesh": "box", "color": "#3A7BD5" } },
                     { "type": "OutlineMarker" }] },
    { "id": "outline", "name": "Outline", "components": [{ "type": "OutlineEffect" }] },
    { "id": "fx", "name": "Fx", "position": [10, 2, 0],
      "components": [{ "type": "ParticleSystem", "fields": { "rateOverTime": 100,
        "playOnAwake": true, "additive": true } }] },
    { "id": "ui", "name": "UI", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }] },
    { "id": "label", "name": "Label", "parent": "ui", "components": [
        { "type": "RectTransform", "fields": { "anchoredPosition": [0, 200], "sizeDelta": [250, 60] } },
        { "type": "Text", "fields": { "text": "WWW", "fontSize": 48 } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  for (int frame = 0; frame < 5; ++frame) {
    view->Frames(1);
    EXPECT_GT(view->renderer().lastFrame().drawCalls, 5);
    EXPECT_EQ(view->renderer().lastFrame().objectsMade, 0) << "frame " << frame;
  }

  // A mesh code makes reaches the GPU when a renderer is given it, not when it is drawn. The
  // crate and the sparks step aside for it.
  testing::Get<MeshRenderer>("Crate").enabled(false);
  testing::Get<ParticleSystem>("Fx").Stop();
  GameObject& car = GameObject::Create("Car");
  car.transform().position({8, 0.7f, 0});
  car.transform().localScale({4.4f, 1.4f, 2});
  MeshRenderer& renderer = car.AddComponent<MeshRenderer>();
  renderer.sharedMesh(MakeBuiltinShape("box"));
  renderer.color({0.84f, 0.27f, 0.25f, 1});
  view->Frames(1);
  EXPECT_EQ(view->renderer().lastFrame().objectsMade, 0);
  const Rgb red = view->At(135, 235);
  EXPECT_GT(red[0], red[1] + 60) << "the code's mesh is drawn";
}

// Drawing the same frame again sets only what its own passes change: the cache keeps GL from
// being told what it already holds.
TEST_F(GlRendererTest, ARepeatedFrameChangesGlStateOnlyBetweenItsPasses) {
  auto view = Open(std::string(kCamera) + "," + kRoad);
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(2);
  const int changes = view->renderer().lastFrame().stateChanges;
  EXPECT_GT(changes, 0);
  EXPECT_LT(changes, 25) << "a handful of switches between shadows, meshes, sky and interface";
  view->Redraw();
  EXPECT_EQ(view->renderer().lastFrame().stateChanges, changes);
}

// An interface image covers its rectangle in its colour, and a label's rectangle holds glyph
// pixels in the label's colour on whatever lies behind.
TEST_F(GlRendererTest, ImagesAndLabelsDrawInTheirRectangles) {
  auto view = Open(R"(
    { "id": "ui", "name": "UI", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }] },
    { "id": "panel", "name": "Panel", "parent": "ui", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "anchoredPosition": [20, 20], "sizeDelta": [100, 60] } },
        { "type": "Image", "fields": { "color": "#20C040" } }] },
    { "id": "label", "name": "Label", "parent": "ui", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 1], "anchorMax": [0, 1],
          "pivot": [0, 1], "anchoredPosition": [10, -10], "sizeDelta": [250, 60] } },
        { "type": "Text", "fields": { "text": "WWW", "fontSize": 48, "color": "#FFFFFF" } }] },
    { "id": "faded", "name": "Faded", "parent": "ui", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [1, 0], "anchorMax": [1, 0],
          "pivot": [1, 0], "anchoredPosition": [-20, 20], "sizeDelta": [60, 60] } },
        { "type": "CanvasGroup", "fields": { "alpha": 0 } },
        { "type": "Image", "fields": { "color": "#FF0000" } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  const Rgb background = view->At(135, 240);
  EXPECT_TRUE(Near(view->At(70, 50), {0x20, 0xC0, 0x40}, 3)) << "inside the image";
  EXPECT_TRUE(Near(view->At(140, 50), background, 3)) << "beside it";
  EXPECT_TRUE(Near(view->At(230, 50), background, 3)) << "a group at alpha 0 hides its image";
  int glyphPixels = 0;
  for (int y = 410; y < 470; ++y)
    for (int x = 10; x < 260; ++x) glyphPixels += Near(view->At(x, y), {255, 255, 255}, 20);
  EXPECT_GT(glyphPixels, 300);
  int strayPixels = 0;
  for (int y = 300; y < 400; ++y)
    for (int x = 10; x < 260; ++x) strayPixels += Near(view->At(x, y), {255, 255, 255}, 20);
  EXPECT_EQ(strayPixels, 0) << "no glyph below the label's rectangle";
}

// Labels say what their UTF-8 text says: a character the font has draws even beyond Latin-1,
// and one the font lacks, or bytes that are no text, show as the replacement mark instead of
// vanishing, reported once however often they are drawn.
TEST_F(GlRendererTest, ACharacterTheFontLacksIsDrawnAsTheReplacementMark) {
  auto view = Open(R"(
    { "id": "ui", "name": "UI", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }] },
    { "id": "label", "name": "Label", "parent": "ui", "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [0, 0] } },
        { "type": "Text", "fields": { "text": "", "fontSize": 120, "alignment": "MiddleCenter",
          "color": "#FFFFFF" } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  testing::LogCapture log;
  const auto drawn = [&](const std::string& text) {
    testing::Get<Text>("Label").text(text);
    view->Redraw();
    return view->pixels();
  };
  const std::vector<unsigned char> nothing = drawn(""), mark = drawn("\xEF\xBF\xBD");
  EXPECT_NE(mark, nothing);
  EXPECT_EQ(drawn("\xE4\xB8\xAD"), mark) << "U+4E2D, which DejaVu Sans has not";
  EXPECT_EQ(drawn("\xE4\xB8\xAD"), mark);
  EXPECT_EQ(drawn("\xFF"), mark) << "a byte that starts no character";
  const std::vector<unsigned char> zhe = drawn("\xD0\x96");  // U+0416, Cyrillic
  EXPECT_NE(zhe, nothing);
  EXPECT_NE(zhe, mark);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"TEXT -> DejaVuSans-Bold.ttf has no glyph for "
                                                  "U+4E2D; it is drawn as U+FFFD"});
}

// An interface element placed at a depth, as the off-screen indicator places its marker at its
// target's, still draws: the interface has no near or far plane.
TEST_F(GlRendererTest, AnImageAtADepthStillDraws) {
  auto view = Open(R"(
    { "id": "ui", "name": "UI", "components": [{ "type": "RectTransform" }, { "type": "Canvas" }] },
    { "id": "marker", "name": "Marker", "parent": "ui", "position": [0, 0, 40], "components": [
        { "type": "RectTransform", "fields": { "anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "anchoredPosition": [20, 20], "sizeDelta": [100, 60] } },
        { "type": "Image", "fields": { "color": "#20C040" } }] })");
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  EXPECT_TRUE(Near(view->At(70, 50), {0x20, 0xC0, 0x40}, 3));
}

// The 3D view drawn at a lowered resolution still fills the window; the interface stays at
// the window's size.
TEST_F(GlRendererTest, ALoweredRenderResolutionStillFillsTheWindow) {
  auto view = Open(std::string(kCamera) + "," + kRoad);
  ASSERT_TRUE(view->ready()) << view->error();
  Screen::RequestRenderResolution(135, 240);
  EXPECT_EQ(Screen::renderWidth(), 135);
  view->Frames(1);
  EXPECT_GT(view->At(269, 479)[2], view->At(269, 479)[0] + 40) << "sky up to the top corner";
  EXPECT_LT(view->At(269, 0)[0], 200) << "road down to the bottom corner";
  Screen::RequestRenderResolution(4000, 4000);
  EXPECT_EQ(Screen::renderWidth(), Screen::width()) << "never more than the screen";
}

// The player program's word over the game (a scene that would not load): a dark band with
// the line in light letters, over whatever the frame shows, gone once the notice is empty.
TEST_F(GlRendererTest, ANoticeIsALightLineOnADarkBandUntilItIsEmpty) {
  auto view = Open(std::string(kCamera) + "," + kRoad);
  ASSERT_TRUE(view->ready()) << view->error();
  view->Frames(1);
  const std::vector<unsigned char> plain = view->pixels();
  const Rgb top = view->At(135, 470);
  const auto letterPixels = [&] {
    int count = 0;
    for (int y = 150; y < 330; ++y)
      for (int x = 0; x < 270; ++x) {
        const Rgb at = view->At(x, y);
        if (at[0] > 180 && at[1] > 140 && at[2] < 140) ++count;
      }
    return count;
  };
  const int lettersBefore = letterPixels();

  view->renderer().notice("CONTENT ERROR -> scenes/s.json /objects/0: expected an object");
  view->Redraw();
  const Rgb band = view->At(3, 240);
  EXPECT_LT(band[0] + band[1] + band[2], 90) << "dark behind the text";
  EXPECT_GT(letterPixels(), lettersBefore + 100) << "the line is written on it";
  EXPECT_TRUE(Near(view->At(135, 470), top)) << "the top of the frame still shows the game";

  view->renderer().notice("");
  view->Redraw();
  EXPECT_EQ(view->pixels(), plain);
}

}  // namespace
}  // namespace engine
