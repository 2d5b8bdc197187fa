/*
 * Runs a small gunman controller on an engine in steps of 0.1 seconds and checks its states,
 * poses, clip events and error lines. The fixture writes a content folder, loads scene 0 from it
 * and keeps pointers to the animator, the probe and the arm. Tests set parameters, run frames and
 * compare the animator's state with the calls the probe wrote down. The expected values follow
 * from the frame length and the times in the controller text, so changing either shifts them. The
 * last suite breaks that text in one place per case and expects the load to fail.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/content/SceneManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Receives the clips' events and writes them down with the state time they came at.
class EventProbe : public Behaviour {
 public:
  void Fire() { calls.push_back("Fire@" + std::to_string(animator().stateTime())); }
  void Hold() {
    calls.push_back("Hold");
    // Aim is read when the event arrives, so a bool released earlier leaves the speed alone. At
    // speed 0 the state time stands still and the clip can't reach its end.
    if (animator().GetBool("Aim")) animator().speed(0.0f);
  }
  Animator& animator() { return *gameObject().GetComponent<Animator>(); }
  static void Reflect(TypeBuilder<EventProbe>& type) {
    type.Method("Fire", &EventProbe::Fire).Method("Hold", &EventProbe::Hold);
  }
  std::vector<std::string> calls;
};
// The scene text in ContentIn asks for the probe by this name, so both must change together.
const ComponentRegistration<EventProbe> probeRegistration{"AnimatorTestEventProbe"};

// A gunman-like controller: an idle loop, a shot on a trigger with an event and a return at the
// clip's end, and an aim held by a bool that freezes itself through an event.
constexpr const char* kController = R"({
  "type": "AnimatorController",
  "fields": {
    "parameters": [{ "name": "Shoot", "type": "Trigger" }, { "name": "Aim", "type": "Bool" }],
    "defaultState": "Idle",
    "states": [
      { "name": "Idle", "loop": true, "clip": { "length": 1,
        "curves": [{ "path": "Body/Arm", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]] }],
        "events": [{ "time": 0.5, "function": "Fire" }] } },
      { "name": "Shot", "clip": { "length": 0.5,
        "curves": [{ "path": "Body/Arm", "property": "rotation", "keys": [[0, 0, 0, 0], [0.5, 0, 90, 0]] }],
        "events": [{ "time": 0.2, "function": "Fire" }] } },
      { "name": "Aim", "clip": { "length": 1, "events": [{ "time": 0.25, "function": "Hold" }] } }
    ],
    "transitions": [
      { "from": "Idle", "to": "Shot", "conditions": [{ "parameter": "Shoot" }] },
      { "from": "Shot", "to": "Idle", "onClipEnd": true },
      { "from": "*", "to": "Aim", "conditions": [{ "parameter": "Aim", "value": true }] },
      { "from": "Aim", "to": "Idle", "onClipEnd": true }
    ]
  }
})";

void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so the text is on disk before an
  // engine reads it.
  std::ofstream(path) << text;
}

// Body and Arm need names beside their ids, because the curve path Body/Arm and the fixture's Find
// calls use the names.
testing::TestEngineOptions ContentIn(const std::filesystem::path& root, const char* controller) {
  Write(root / "build.json", R"({ "scenes": ["scenes/s.json"] })");
  Write(root / "anim/gunman.json", controller);
  Write(root / "scenes/s.json", R"({ "objects": [
    { "id": "man", "components": [
      { "type": "Animator", "fields": { "controller": { "asset": "anim/gunman.json" } } },
      { "type": "AnimatorTestEventProbe" } ] },
    { "id": "body", "name": "Body", "parent": "man" },
    { "id": "arm", "name": "Arm", "parent": "body" } ] })");
  testing::TestEngineOptions options;
  options.contentRoot = root;
  options.frameSeconds = 0.1;
  return options;
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    EXPECT_TRUE(SceneManager::LoadSceneImmediately(0));
    GameObject& man = *SceneManager::GetActiveScene().objects().front();
    animator = man.GetComponent<Animator>();
    probe = man.GetComponent<EventProbe>();
    arm = man.transform().Find("Body")->Find("Arm");
  }

  // The order matters: the engine is built from the folder's path, and the log is already there
  // while it starts. Destruction runs backwards, so the engine goes first.
  testing::TempDir content;
  testing::LogCapture log;
  testing::TestEngine game{ContentIn(content.path(), kController)};
  Animator* animator = nullptr;
  EventProbe* probe = nullptr;
  Transform* arm = nullptr;
};

TEST_F(AnimatorTest, LoopingStateSamplesItsCurveAndFiresItsEventOncePerLoop) {
  ASSERT_NE(animator, nullptr);
  EXPECT_EQ(animator->currentState(), "Idle");
  game.RunFrames(3);  // the first frame after load starts the scene's behaviours
  // The curve rises from 0 to 2 over one second, so at state time 0.2 the arm stands at 0.4.
  EXPECT_NEAR(arm->localPosition().y, 2.0f * animator->stateTime(), 1e-5f);
  // At most 2.3 seconds have run after this: the event is met at 0.5 and 1.5, and 2.5 is still
  // ahead.
  game.RunFrames(20);
  EXPECT_EQ(probe->calls.size(), 2u) << "two seconds of a one-second loop";
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(AnimatorTest, TriggerPlaysTheShotOnceAndItsEndReturnsToIdle) {
  game.Frame();
  probe->calls.clear();
  animator->SetTrigger("Shoot");
  game.Frame();
  EXPECT_EQ(animator->currentState(), "Shot");
  game.Frame();
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Fire@0.200000"});
  // Three steps take the shot from 0.2 to its end at 0.5, where it returns to Idle. Idle has no
  // rotation curve, so the 90 degrees stay.
  game.RunFrames(3);
  EXPECT_NEAR(EulerAngles(arm->localRotation()).y, 90.0f, 1e-3f) << "the clip's last pose shows";
  EXPECT_EQ(animator->currentState(), "Idle") << "the trigger was used up by the first shot";
  game.RunFrames(3);
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, AnEventCanFreezeTheClipUntilSpeedComesBack) {
  game.Frame();
  animator->SetBool("Aim", true);
  // The third frame passes 0.25 and the probe sets the speed to 0, so the fourth moves nothing.
  game.RunFrames(4);
  EXPECT_EQ(animator->currentState(), "Aim");
  EXPECT_EQ(animator->speed(), 0.0f);
  const float frozenAt = animator->stateTime();
  game.RunFrames(10);
  EXPECT_EQ(animator->stateTime(), frozenAt);
  // With Aim still true, the transition from any state would lead from Idle back into Aim.
  animator->SetBool("Aim", false);
  animator->speed(1.0f);
  // From about 0.3 the clip needs seven frames to end, which leaves Idle too few to reach its
  // event at 0.5.
  game.RunFrames(9);
  EXPECT_EQ(animator->currentState(), "Idle");
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hold"}) << "no idle event yet";
}

TEST_F(AnimatorTest, QuickReleaseBeforeTheHoldEventLeavesTheClipRunning) {
  game.Frame();
  animator->SetBool("Aim", true);
  game.Frame();
  animator->SetBool("Aim", false);
  game.RunFrames(3);
  EXPECT_EQ(animator->speed(), 1.0f);
  EXPECT_EQ(probe->calls, std::vector<std::string>{"Hold"});
}

TEST_F(AnimatorTest, DisabledAnimatorLeavesThePartsWherePhysicsPutsThem) {
  game.RunFrames(2);
  animator->enabled(false);
  arm->localPosition(Vector3(5, 5, 5));
  // A running animator would pass the idle event at 0.5 in these frames, so the empty call list
  // shows that events stop along with the curves.
  game.RunFrames(5);
  EXPECT_EQ(arm->localPosition(), Vector3(5, 5, 5));
  EXPECT_TRUE(probe->calls.empty());
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterIsOneErrorLine) {
  animator->SetTrigger("Jump");
  animator->SetBool("Shoot", true);
  EXPECT_EQ(log.errors(),
            (std::vector<std::string>{"ANIMATOR ERROR -> Jump IS NOT A TRIGGER PARAMETER OF man",
                                      "ANIMATOR ERROR -> Shoot IS NOT A BOOL PARAMETER OF man"}));
  // The mistyped call must not have set the trigger either, or this frame would start the shot.
  game.Frame();
  EXPECT_EQ(animator->currentState(), "Idle");
}

struct BadController {
  const char* name;
  std::string from;
  std::string to;
  const char* error;
};

void PrintTo(const BadController& bad, std::ostream* out) {
  *out << bad.name;
}

// Only the first match of each text is replaced, so it must be the intended one. The return to
// Idle stands in transitions 1 and 3, and 1 is found first. The new event time of 0.7 lies past
// the shot's length of 0.5.
const BadController kBadControllers[] = {
    {"UnknownTarget", R"("to": "Idle", "onClipEnd")", R"("to": "Nowhere", "onClipEnd")",
     "/fields/transitions/1/to: expected the name of a state of this controller"},
    {"UnknownParameter", R"("parameter": "Shoot")", R"("parameter": "Shot")",
     "/fields/transitions/0/conditions/0/parameter: expected the name of a parameter of this "
     "controller"},
    {"FallingKeys", "[1, 0, 2, 0]", "[-1, 0, 2, 0]",
     "/fields/states/0/clip/curves/0/keys/1: expected key times that rise from one key to the "
     "next"},
    {"EventPastTheEnd", R"("time": 0.2,)", R"("time": 0.7,)",
     "/fields/states/1/clip/events/0/time: expected an event time within the clip's length"},
};

class BadControllerTest : public ::testing::TestWithParam<BadController> {};

TEST_P(BadControllerTest, OneContentErrorLineAndTheSceneDoesNotLoad) {
  std::string controller = kController;
  const std::size_t at = controller.find(GetParam().from);
  // Fails with a clear cause when an edit to kController removes the text; replace would throw on
  // npos.
  ASSERT_NE(at, std::string::npos);
  controller.replace(at, GetParam().from.size(), GetParam().to);
  testing::TempDir content;
  testing::LogCapture log;
  testing::TestEngine game{ContentIn(content.path(), controller.c_str())};
  EXPECT_FALSE(SceneManager::LoadSceneImmediately(0));
  EXPECT_EQ(log.errors(), std::vector<std::string>{"CONTENT ERROR -> anim/gunman.json " +
                                                   std::string(GetParam().error)});
}

INSTANTIATE_TEST_SUITE_P(Files, BadControllerTest, ::testing::ValuesIn(kBadControllers),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
