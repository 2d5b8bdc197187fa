/*
 * Plays feedback lists built from in-memory JSON and checks when each effect starts, how it ends,
 * and what stopping or destroying does to it. The first fixture puts one player and its targets in
 * a scene and steps 60 frames a second, so authored times turn into frame counts. A second suite
 * compares delays in scaled and independent time under slow motion. The last one feeds in faulty
 * effects and expects exactly one error line, naming the place in the JSON where the fault lies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/camera/CameraNoise.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Time.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "tests/engine/feedback/AuthoredObjects.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

using authored::Build;
using authored::Get;
using authored::Named;

// One effect of each kind, each on its own object, at staggered authored times (in seconds of
// the player's time base): the punch at 0.1, the sound at 0.2, the shake at 0.25, the particles
// and the fade at 0.5.
constexpr const char* kEffects = R"({ "objects": [
  { "id": "player", "components": [{ "type": "FeedbackPlayer", "fields": { "feedbacks": [
    { "kind": "ScalePunch", "delay": 0.1, "target": { "ref": "icon" }, "punch": [1, 1, 1],
      "duration": 0.2, "oscillations": 1 },
    { "kind": "Sound", "delay": 0.2, "source": { "ref": "speaker" } },
    { "kind": "CameraShake", "delay": 0.25, "noise": { "ref": "camera" }, "duration": 0.3,
      "amplitudeGain": 1.2, "frequencyGain": 2 },
    { "kind": "Particles", "delay": 0.5, "particles": { "ref": "boom" } },
    { "kind": "CanvasGroupFade", "delay": 0.5, "group": { "ref": "hud" }, "alpha": 0, "duration": 0.5 }
  ] } }] },
  { "id": "icon", "scale": [2, 2, 2] },
  { "id": "speaker", "components": [{ "type": "AudioSource",
    "fields": { "clip": { "clip": "audio/explosion_sound.wav" }, "loop": true } }] },
  { "id": "camera", "components": [{ "type": "VirtualCamera" },
    { "type": "CameraNoise", "fields": { "amplitudeGain": 0, "frequencyGain": 1 } }] },
  { "id": "boom", "components": [{ "type": "ParticleSystem" }] },
  { "id": "hud", "components": [{ "type": "CanvasGroup" }] }
] })";

class FeedbackPlayerTest : public ::testing::Test {
 protected:
  // EXPECT is used because ASSERT returns from its function, which a constructor does not allow.
  // The engine and the log, though declared further down, are already built when this body runs.
  FeedbackPlayerTest() { EXPECT_NE(Build(kEffects), nullptr); }

  // These accessors look the object up by its id on each call, so a test holds no reference across
  // a Destroy.
  FeedbackPlayer& player() { return Get<FeedbackPlayer>("player"); }
  Transform& icon() { return Named("icon").transform(); }
  CameraNoise& noise() { return Get<CameraNoise>("camera"); }
  ParticleSystem& boom() { return Get<ParticleSystem>("boom"); }
  CanvasGroup& hud() { return Get<CanvasGroup>("hud"); }
  AudioSource& speaker() { return Get<AudioSource>("speaker"); }

  testing::TestEngine game;  // 60 frames a second
  testing::LogCapture log;
};

TEST_F(FeedbackPlayerTest, RunsEachEffectAtItsAuthoredTime) {
  player().PlayFeedbacks();
  // Five frames are about 0.083 s.
  game.RunFrames(5);
  EXPECT_EQ(icon().localScale(), Vector3(2.0f)) << "the punch waits for 0.1 s";
  // Eleven frames are now about 0.183 s: the punch is under way and the sound is one frame off.
  game.RunFrames(6);  // 0.1 s plus a frame
  EXPECT_GT(icon().localScale().x, 2.0f);
  EXPECT_FALSE(speaker().isPlaying());
  game.RunFrames(1);  // 0.2 s
  EXPECT_TRUE(speaker().isPlaying());
  // Fourteen frames, about 0.233 s; the next one reaches 0.25 s.
  game.RunFrames(2);
  EXPECT_EQ(noise().amplitudeGain(), 0.0f) << "the shake waits for 0.25 s";
  game.RunFrames(1);
  EXPECT_EQ(noise().amplitudeGain(), 1.2f);
  EXPECT_EQ(noise().frequencyGain(), 2.0f);
  EXPECT_NE(icon().localScale(), Vector3(2.0f));
  // Eighteen frames are 0.3 s: the punch began at 0.1 s and lasts 0.2 s.
  game.RunFrames(3);
  EXPECT_EQ(icon().localScale(), Vector3(2.0f))
      << "the punch settles at rest 0.2 s after the frame it began in";
  // 29 frames are about 0.483 s, one short of the particles and the fade.
  game.RunFrames(11);
  EXPECT_FALSE(boom().isPlaying());
  EXPECT_EQ(hud().alpha(), 1.0f);
  game.RunFrames(1);  // 0.5 s
  EXPECT_TRUE(boom().isPlaying());
  EXPECT_EQ(noise().amplitudeGain(), 1.2f);
  game.RunFrames(3);  // 0.55 s: the shake's 0.3 s are over
  EXPECT_EQ(noise().amplitudeGain(), 0.0f);
  EXPECT_EQ(noise().frequencyGain(), 2.0f) << "a shake leaves the frequency as it set it";
  // 63 frames are 1.05 s, past the fade's end at 0.5 + 0.5 s.
  game.RunFrames(30);
  EXPECT_EQ(hud().alpha(), 0.0f);
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(FeedbackPlayerTest, StopDropsWaitingEffectsAndSettlesRunningOnes) {
  player().PlayFeedbacks();
  // 16 frames are about 0.267 s, between the shake's start at 0.25 s and the punch's end at 0.3 s,
  // so both are caught in progress.
  game.RunFrames(16);  // punch, sound and shake running; particles and fade waiting
  ASSERT_NE(icon().localScale(), Vector3(2.0f));
  ASSERT_EQ(noise().amplitudeGain(), 1.2f);
  player().StopFeedbacks();
  // No frame has run since the stop, so StopFeedbacks itself must put the scale and the noise
  // back, not a later update.
  EXPECT_EQ(icon().localScale(), Vector3(2.0f));
  EXPECT_EQ(noise().amplitudeGain(), 0.0f);
  EXPECT_FALSE(speaker().isPlaying());
  // Goes well past 0.5 s, when the dropped effects would have begun.
  game.RunFor(1.0);
  EXPECT_FALSE(boom().isPlaying());
  EXPECT_EQ(hud().alpha(), 1.0f);
}

TEST_F(FeedbackPlayerTest, ADestroyedPlayerPlaysNothingMoreButItsRunningEffectsEndSafely) {
  player().PlayFeedbacks();
  game.RunFrames(16);
  // Effects still waiting are lost with the player, while the punch and the shake carry on by
  // themselves until 0.3 s and 0.55 s.
  Destroy(Named("player"));
  game.RunFor(1.0);
  EXPECT_FALSE(boom().isPlaying());
  EXPECT_EQ(hud().alpha(), 1.0f);
  EXPECT_EQ(icon().localScale(), Vector3(2.0f)) << "the punch still ends at rest";
  EXPECT_EQ(noise().amplitudeGain(), 0.0f) << "the shake still ends";
}

TEST_F(FeedbackPlayerTest, DestroyingATargetMidEffectIsSafe) {
  player().PlayFeedbacks();
  // At 8 frames, about 0.133 s, the icon's punch is running and the fade of the hud has not begun,
  // so one target goes in mid effect and the other before its effect starts.
  game.RunFrames(8);
  Destroy(Named("icon"));
  Destroy(Named("hud"));
  game.RunFor(1.0);
  EXPECT_EQ(noise().amplitudeGain(), 0.0f);
  // About 1.13 s have passed by now: the shake ended at 0.55 s and the particles began at 0.5 s.
  EXPECT_TRUE(boom().isPlaying()) << "the other effects are unaffected";
}

struct TimeBaseCase {
  const char* name;
  bool independent;
  // The delay is 0.25 s. In scaled time at half speed that takes 0.5 s of real time, 30 frames; in
  // independent time it takes 15.
  int framesToParticles;  // at half speed
};

class FeedbackTimeBaseTest : public ::testing::TestWithParam<TimeBaseCase> {
 protected:
  testing::TestEngine game;
};

TEST_P(FeedbackTimeBaseTest, DelaysFollowThePlayersTimeBaseAndSlowMotionLastsRealTime) {
  const TimeBaseCase& c = GetParam();
  ASSERT_NE(Build(R"({ "objects": [
    { "id": "player", "components": [{ "type": "FeedbackPlayer", "fields": { "feedbacks": [
      { "kind": "TimeScale", "method": "For", "timeScale": 0.5, "duration": 1, "lerp": false,
        "lerpSpeed": 1, "infinite": false },
      { "kind": "Particles", "delay": 0.25, "particles": { "ref": "boom" } }
    ] } }] },
    { "id": "boom", "components": [{ "type": "ParticleSystem" }] }
  ] })"),
            nullptr);
  // Chosen before playing, so that the whole delay is counted in the one time base.
  Get<FeedbackPlayer>("player").independentOfTimeScale(c.independent);
  Get<FeedbackPlayer>("player").PlayFeedbacks();
  EXPECT_EQ(Time::timeScale(), 0.5f) << "an effect without delay plays at once";
  // Stops one frame short, so the next frame proves the exact moment and not just that the
  // particles start eventually.
  game.RunFrames(c.framesToParticles - 1);
  EXPECT_FALSE(Get<ParticleSystem>("boom").isPlaying());
  game.RunFrames(1);
  EXPECT_TRUE(Get<ParticleSystem>("boom").isPlaying());
  // Brings the total to 60 frames in both cases, the one real second that the slow motion lasts.
  game.RunFrames(60 - c.framesToParticles);
  EXPECT_EQ(Time::timeScale(), 1.0f) << "one real second of slow motion, either way";
}

// The lambda turns the case name into the test's suffix, so names must be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Bases, FeedbackTimeBaseTest,
                         ::testing::Values(TimeBaseCase{"Scaled", false, 30},
                                           TimeBaseCase{"Independent", true, 15}),
                         [](const auto& info) { return std::string(info.param.name); });

// One faulty feedback, as JSON text, with the full log line it must produce.
struct BadEffect {
  const char* name;
  const char* effect;
  std::string error;
};

// Each path leads to the narrowest faulty place: the field when its value or name is wrong, but
// the feedback itself when the kind is missing, as there is no field to point at. The first two
// rows spell out the whole list of kinds, so adding or renaming a kind means updating both.
const BadEffect kBadEffects[] = {
    {"UnknownKind", R"({ "kind": "Confetti" })",
     "CONTENT ERROR -> feedback.json /objects/0/components/0/fields/feedbacks/0/kind: expected "
     "one of the feedback kinds CameraShake, CameraZoom, CanvasGroupFade, Event, Particles, "
     "ScalePunch, SceneCall, Sound, TimeScale"},
    {"NoKind", R"({ "delay": 1 })",
     "CONTENT ERROR -> feedback.json /objects/0/components/0/fields/feedbacks/0: expected a "
     "feedback: an object with a \"kind\" (CameraShake, CameraZoom, CanvasGroupFade, Event, "
     "Particles, ScalePunch, SceneCall, Sound, TimeScale) and its fields"},
    {"SceneCallOfNoComponent", R"({ "kind": "SceneCall", "component": "Nobody", "call": "Run" })",
     "CONTENT ERROR -> feedback.json /objects/0/components/0/fields/feedbacks/0/component: "
     "expected the name of a component type"},
    {"SceneCallOfNoMethod",
     R"({ "kind": "SceneCall", "component": "ParticleSystem", "call": "Explode" })",
     "CONTENT ERROR -> feedback.json /objects/0/components/0/fields/feedbacks/0/call: expected a "
     "method of ParticleSystem that takes no argument"},
    {"FieldOfAnotherKind", R"({ "kind": "Particles", "duration": 2 })",
     "CONTENT ERROR -> feedback.json /objects/0/components/0/fields/feedbacks/0/duration: "
     "expected a field of Feedback.Particles"},
    {"UnknownMethod", R"({ "kind": "TimeScale", "method": "Forever" })",
     "CONTENT ERROR -> feedback.json /objects/0/components/0/fields/feedbacks/0/method: expected "
     "one of \"For\", \"Reset\""},
};

class BadFeedbackTest : public ::testing::TestWithParam<BadEffect> {
 protected:
  testing::TestEngine game;
  testing::LogCapture log;
};

TEST_P(BadFeedbackTest, IsReportedWhereItIsWritten) {
  // Wraps the effect as the first feedback of the first component of the first object, which is
  // why the expected paths share the same zero indices.
  const std::string file =
      std::string(R"({ "objects": [{ "id": "player", "components": [{ "type": "FeedbackPlayer",
      "fields": { "feedbacks": [)") +
      GetParam().effect + "] } }] }] }";
  EXPECT_EQ(Build(file), nullptr);
  // Compares all captured lines, not just the errors, so a second message of whatever sort fails
  // the test.
  EXPECT_EQ(log.lines(), std::vector<std::string>{GetParam().error});
}

INSTANTIATE_TEST_SUITE_P(Effects, BadFeedbackTest, ::testing::ValuesIn(kBadEffects),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
