/*
 * Runs render components inside a test engine and checks the state they report, not a drawn
 * picture: particle counts, line points, the objects an outline effect picks and the fields read
 * from authored JSON. The particle tests share a fixture with a fixed frame length, so the number
 * of frames run decides exactly how many particles are alive. The other tests start an engine of
 * their own before they create objects in it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OutlineEffect.h"
#include "engine/render/OutlineMarker.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/feedback/AuthoredObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

testing::TestEngineOptions EighthSecondFrames() {
  testing::TestEngineOptions options;
  options.frameSeconds = 0.125;  // exact in binary, so particle counts are exact
  return options;
}

// Rate, lifetime and duration all come to whole frames of 0.125 s: 8 a second is one particle a
// frame, 0.5 s is four frames and 1 s is eight. Changing the frame length or one of these values
// changes the counts expected below.
class ParticleSystemTest : public ::testing::Test {
 protected:
  ParticleSystemTest() {
    // One particle a frame, each alive for four frames.
    particles.rateOverTime(8.0f);
    particles.startLifetime(0.5f);
    particles.duration(1.0f);
  }

  // Members are initialised in declaration order, so the engine is running by the time the next
  // line creates an object.
  testing::TestEngine game{EighthSecondFrames()};
  ParticleSystem& particles = GameObject::Create("boom").AddComponent<ParticleSystem>();
};

TEST_F(ParticleSystemTest, PlaysForItsDurationThenItsParticlesDieOut) {
  particles.looping(false);
  EXPECT_FALSE(particles.isPlaying());
  particles.Play();
  game.RunFrames(3);
  EXPECT_EQ(particles.particleCount(), 3);
  // Frame eight ends the duration. Eight particles were born by then and the first four have
  // outlived their 0.5 s, which leaves four.
  game.RunFrames(5);  // the second the system emits for is over
  EXPECT_FALSE(particles.isEmitting());
  EXPECT_TRUE(particles.isPlaying()) << "its last particles still live";
  EXPECT_EQ(particles.particleCount(), 4);
  // Four frames are one whole lifetime, so even the youngest particle is gone.
  game.RunFrames(4);
  EXPECT_EQ(particles.particleCount(), 0);
  EXPECT_FALSE(particles.isPlaying());
}

TEST_F(ParticleSystemTest, LoopsUntilStoppedAndStopClearsAtOnce) {
  particles.Play();
  // Forty frames are five durations. Looping is not set here, so the test relies on it being on by
  // default; births and deaths balance at four particles.
  game.RunFrames(40);
  EXPECT_TRUE(particles.isEmitting());
  EXPECT_EQ(particles.particleCount(), 4);
  particles.Stop();
  EXPECT_FALSE(particles.isPlaying());
  EXPECT_EQ(particles.particleCount(), 0);
}

TEST_F(ParticleSystemTest, FrozenTimeEmitsNothing) {
  particles.Play();
  Time::timeScale(0.0f);
  game.RunFrames(10);
  EXPECT_EQ(particles.particleCount(), 0);
  // The scale is set through a static call rather than on the fixture's engine, so it is put back
  // at the end.
  Time::timeScale(1.0f);
}

TEST(LineRendererTest, KeepsItsPointsAndReportsBadIndices) {
  testing::TestEngine game;
  testing::LogCapture log;
  LineRenderer& line = GameObject::Create("path").AddComponent<LineRenderer>();
  line.positionCount(2);
  line.SetPosition(1, {1, 2, 3});
  EXPECT_EQ(line.GetPosition(1), Vector3(1, 2, 3));
  // Growing the count keeps the points already set and puts the new one at the origin.
  line.positionCount(3);
  EXPECT_EQ(line.positions(), (std::vector<Vector3>{{0, 0, 0}, {1, 2, 3}, {0, 0, 0}}));
  // Bad calls are logged and the test goes on: with three points the last index is 2, and once the
  // count is 0 even index 0 is out of range and reads as the zero vector.
  line.SetPosition(3, {9, 9, 9});
  line.positionCount(-1);
  line.positionCount(0);
  EXPECT_EQ(line.GetPosition(0), Vector3(0.0f));
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{
                "LINE RENDERER ERROR -> SetPosition index 3 is out of range (positionCount 3)",
                "LINE RENDERER ERROR -> positionCount can't be negative (-1)",
                "LINE RENDERER ERROR -> GetPosition index 0 is out of range (positionCount 0)"}));
}

TEST(OutlineEffectTest, OutlinesTheMarkedObjectsWhileEnabled) {
  testing::TestEngine game;
  OutlineEffect& effect = GameObject::Create("outline").AddComponent<OutlineEffect>();
  GameObject& barrel = GameObject::Create("barrel");
  OutlineMarker& barrelMarker = barrel.AddComponent<OutlineMarker>();
  // A second marker on the same object must not list it twice, and it keeps the barrel outlined
  // after the first marker is destroyed.
  barrel.AddComponent<OutlineMarker>();
  GameObject& crate = GameObject::Create("crate");
  OutlineMarker& crateMarker = crate.AddComponent<OutlineMarker>();
  GameObject& hidden = GameObject::Create("hidden");
  hidden.AddComponent<OutlineMarker>();
  hidden.SetActive(false);
  GameObject::Create("plain");

  EXPECT_EQ(effect.OutlinedObjects(), (std::vector<GameObject*>{&barrel, &crate}))
      << "once each, in creation order";
  effect.enabled(false);
  EXPECT_TRUE(effect.OutlinedObjects().empty()) << "a disabled effect hides every outline";
  effect.enabled(true);
  crateMarker.enabled(false);
  Destroy(barrelMarker);
  // The frame lets the destruction take effect before the list is read again.
  game.Frame();
  EXPECT_EQ(effect.OutlinedObjects(), std::vector<GameObject*>{&barrel}) << "its second marker";
}

TEST(RenderContentTest, ComponentsReadTheirAuthoredFields) {
  testing::TestEngine game;
  testing::LogCapture log;
  ASSERT_NE(authored::Build(R"({ "objects": [
    { "id": "eye", "tag": "MainCamera", "components": [
      { "type": "Camera", "fields": { "fieldOfView": 40, "nearClipPlane": 1, "farClipPlane": 50 } }] },
    { "id": "boom", "components": [{ "type": "ParticleSystem",
      "fields": { "duration": 2, "looping": false, "rateOverTime": 30, "startLifetime": 0.5,
                  "maxParticles": 5 } }] },
    { "id": "mark", "components": [{ "type": "SpriteRenderer",
      "fields": { "sprite": "hit", "color": [1, 0, 0, 1] } }] },
    { "id": "path", "components": [{ "type": "LineRenderer",
      "fields": { "positions": [[0, 0, 0], [1, 1, 1]] } }] },
    { "id": "outline", "components": [{ "type": "OutlineEffect", "fields": { "fillAmount": 0.25 } }] },
    { "id": "obstacle", "components": [{ "type": "OutlineMarker" }] }
  ] })"),
            nullptr);
  EXPECT_TRUE(log.errors().empty());
  const Camera* eye = Camera::main();
  ASSERT_NE(eye, nullptr);
  EXPECT_EQ(eye->fieldOfView(), 40.0f);
  EXPECT_EQ(eye->nearClipPlane(), 1.0f);
  EXPECT_EQ(eye->farClipPlane(), 50.0f);
  ParticleSystem& boom = authored::Get<ParticleSystem>("boom");
  EXPECT_EQ(boom.duration(), 2.0f);
  EXPECT_FALSE(boom.looping());
  EXPECT_EQ(boom.rateOverTime(), 30.0f);
  EXPECT_EQ(boom.startLifetime(), 0.5f);
  boom.Play();
  // At 60 frames a second this is half a second, time for about 15 particles at 30 a second, so a
  // count of 5 shows the cap at work.
  game.RunFrames(30);
  EXPECT_EQ(boom.particleCount(), 5) << "capped at maxParticles";
  const SpriteRenderer& mark = authored::Get<SpriteRenderer>("mark");
  EXPECT_EQ(mark.sprite(), "hit");
  EXPECT_EQ(mark.color(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(authored::Get<LineRenderer>("path").positionCount(), 2);
  const OutlineEffect& outline = authored::Get<OutlineEffect>("outline");
  EXPECT_EQ(outline.fillAmount(), 0.25f);
  EXPECT_EQ(outline.OutlinedObjects(), std::vector<GameObject*>{&authored::Named("obstacle")});
}

}  // namespace
}  // namespace engine
