/*
 * Pins down when callbacks arrive and how long objects live, by running whole frames on a test
 * engine. In many of the tests a Probe component appends "object.callback" strings to one shared
 * list, and the exact sequence is compared. Others hold Ref handles, which turn false once their
 * target is gone, or question the world directly. The fixture empties the list before each test,
 * and tests that care about a later step empty it again just before that step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifetime.h"
#include "engine/core/World.h"
#include "tests/support/TestEngine.h"

namespace engine {
namespace {

// Shared by all Probes, so the order between different objects is recorded as well as the order
// within one.
std::vector<std::string> events;

// Writes every callback it receives, tagged with its object's name.
class Probe : public Behaviour {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* callback) { events.push_back(gameObject().name() + "." + callback); }
};

class Silent : public Behaviour {};

class LifecycleTest : public ::testing::Test {
 protected:
  // Drops what an earlier test left behind. Members are built before this body runs, so the engine
  // already stands here.
  LifecycleTest() { events.clear(); }
  testing::TestEngine game;
};

TEST_F(LifecycleTest, AwakeAndEnableAtOnceStartBeforeFirstUpdateOnNextFrame) {
  GameObject::Create("a").AddComponent<Probe>();
  // AddComponent on an active object has run both callbacks by the time it returns; no frame has
  // passed yet.
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  game.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                              "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AdoptedObjectsAwakeInFileOrderBeforeAnyStarts) {
  std::vector<std::unique_ptr<GameObject>> file;
  for (const char* name : {"first", "second"}) {
    file.push_back(GameObject::CreateDetached(name));
    file.back()->AddComponent<Probe>();
  }
  EXPECT_TRUE(events.empty()) << "detached objects get no callbacks";
  game.engine().world().Adopt(game.engine().world().activeScene(), std::move(file));
  game.Frame();
  // Waking goes object by object, Awake then OnEnable, before the next one's turn. The frame then
  // goes phase by phase over both objects, so second.Start comes before first.Update.
  EXPECT_EQ(events, (std::vector<std::string>{"first.Awake", "first.OnEnable", "second.Awake",
                                              "second.OnEnable", "first.Start", "second.Start",
                                              "first.Update", "second.Update", "first.LateUpdate",
                                              "second.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAFrameStartsAtTheTopOfTheNext) {
  class Spawner : public Behaviour {
   public:
    void Update() override {
      // The guard limits the spawner to one child; without it the second frame would add another
      // child's Awake and OnEnable to the list.
      if (!spawned) GameObject::Create("child").AddComponent<Probe>();
      spawned = true;
    }
    bool spawned = false;
  };
  GameObject::Create("spawner").AddComponent<Spawner>();
  game.Frame();
  // The child was made in the middle of the update phase: it wakes at once, but gets no Start or
  // Update, nor even the LateUpdate still to come in this frame.
  EXPECT_EQ(events, (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
  events.clear();
  game.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"child.Start", "child.Update", "child.LateUpdate"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivationToAwake) {
  GameObject& object = GameObject::Create("a");
  // Has to come before AddComponent, which would otherwise wake the Probe on the spot.
  object.SetActive(false);
  object.AddComponent<Probe>();
  game.Frame();
  EXPECT_TRUE(events.empty());
  object.SetActive(true);
  game.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update",
                                              "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
  GameObject& parent = GameObject::Create("parent");
  GameObject& child = GameObject::Create("child");
  child.transform().SetParent(&parent.transform());
  child.AddComponent<Probe>();
  game.Frame();
  events.clear();
  parent.SetActive(false);
  // Only the parent was switched off, and the answer is already right before a frame runs.
  EXPECT_FALSE(child.activeInHierarchy());
  game.Frame();
  EXPECT_EQ(events, (std::vector<std::string>{"child.OnDisable"}));
  events.clear();
  parent.SetActive(true);
  game.Frame();
  EXPECT_EQ(events,
            (std::vector<std::string>{"child.OnEnable", "child.Update", "child.LateUpdate"}))
      << "Start runs once only";
}

// Whether an object is active in the hierarchy is remembered between changes; each kind of
// change must be seen by every object below it, however deep, and by objects read before it.
TEST_F(LifecycleTest, ActiveInHierarchyFollowsEveryChangeAboveAnObject) {
  GameObject& root = GameObject::Create("root");
  GameObject& middle = GameObject::Create("middle");
  GameObject& leaf = GameObject::Create("leaf");
  GameObject& elsewhere = GameObject::Create("elsewhere");
  middle.transform().SetParent(&root.transform());
  leaf.transform().SetParent(&middle.transform());
  // Reads all four objects at every check, so each answer may be remembered from the check before
  // and has to be renewed by the change in between.
  const auto states = [&] {
    return std::vector<bool>{root.activeInHierarchy(), middle.activeInHierarchy(),
                             leaf.activeInHierarchy(), elsewhere.activeInHierarchy()};
  };
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true, true}));
  root.SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false, true}));
  leaf.transform().SetParent(&elsewhere.transform());  // out from under the inactive root
  EXPECT_EQ(states(), (std::vector<bool>{false, false, true, true}));
  elsewhere.SetActive(false);
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false, false}));
  // Without a parent, leaf no longer depends on the inactive elsewhere and counts as active by its
  // own flag. Switching root on then brings back middle, which was never switched off itself.
  leaf.transform().SetParent(nullptr);
  root.SetActive(true);
  EXPECT_EQ(states(), (std::vector<bool>{true, true, true, false}));
  middle.SetActive(false);
  // Here leaf moves under a parent that is already inactive, the reverse of the earlier move, so
  // the new parent alone must turn it inactive with no SetActive afterwards.
  leaf.transform().SetParent(&middle.transform());
  EXPECT_EQ(states(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsNoUpdatesAndStartsWhenEnabled) {
  Probe& probe = GameObject::Create("a").AddComponent<Probe>();
  // Disabled before the first frame, so Awake and OnEnable have already run while Start is still
  // owed. It is paid in the frame after enabling, behind the second OnEnable.
  probe.enabled(false);
  events.clear();
  game.RunFrames(2);
  EXPECT_TRUE(events.empty());
  probe.enabled(true);
  game.Frame();
  EXPECT_EQ(events,
            (std::vector<std::string>{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrameChildrenFirst) {
  GameObject& parent = GameObject::Create("parent");
  parent.AddComponent<Probe>();
  GameObject& child = GameObject::Create("child");
  child.AddComponent<Probe>();
  child.transform().SetParent(&parent.transform());
  Ref<GameObject> parentRef(parent);
  Ref<GameObject> childRef(child);
  Ref<Probe> probeRef(child.GetComponent<Probe>());
  game.Frame();
  events.clear();

  Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  game.Frame();
  // The doomed objects still take part in this whole frame, updating parent first. The teardown
  // goes the other way, and finishes the child's OnDisable and OnDestroy before it touches the
  // parent.
  EXPECT_EQ(events,
            (std::vector<std::string>{"parent.Update", "child.Update", "parent.LateUpdate",
                                      "child.LateUpdate", "child.OnDisable", "child.OnDestroy",
                                      "parent.OnDisable", "parent.OnDestroy"}));
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(probeRef);
}

TEST_F(LifecycleTest, DestroyingAComponentKeepsItsObject) {
  GameObject& object = GameObject::Create("a");
  Ref<Probe> probe(object.AddComponent<Probe>());
  Destroy(*probe);
  game.Frame();
  EXPECT_FALSE(probe);
  EXPECT_EQ(object.GetComponent<Probe>(), nullptr);
  // Looks at the last event alone, so the test does not fix which callbacks the doomed component
  // still gets before its end.
  EXPECT_EQ(events.back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, DelayedDestroyCountsScaledTime) {
  Ref<GameObject> object(GameObject::Create("a"));
  // The delay is 0.5 scaled seconds: 0.45 pass first, then a whole second counts for nothing at
  // scale zero, and the last 0.1 brings the sum to 0.55.
  Destroy(*object, 0.5f);
  game.RunFor(0.45);
  EXPECT_TRUE(object);
  game.engine().time().timeScale = 0.0;
  game.RunFor(1.0);
  EXPECT_TRUE(object) << "held while time stands still";
  game.engine().time().timeScale = 1.0;
  game.RunFor(0.1);
  EXPECT_FALSE(object);
}

TEST_F(LifecycleTest, DestroyDuringUpdateOfAnotherBehaviourIsSafe) {
  class Killer : public Behaviour {
   public:
    // A Ref turns false once the victim is gone, so the frames after its destruction skip the
    // Destroy call instead of following a dangling pointer.
    Ref<GameObject> victim;
    void Update() override {
      if (victim) Destroy(*victim);
    }
  };
  GameObject& victim = GameObject::Create("victim");
  victim.AddComponent<Probe>();
  GameObject::Create("killer").AddComponent<Killer>().victim = victim;
  // The victim goes at the end of the first frame; the other two would bring out a second
  // OnDestroy if there were one.
  game.RunFrames(3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "victim.OnDestroy"), 1);
}

TEST_F(LifecycleTest, ReplacingTheSceneDestroysItsObjectsButKeepsSurvivors) {
  Ref<GameObject> local(GameObject::Create("local"));
  GameObject& kept = GameObject::Create("kept");
  GameObject& keptChild = GameObject::Create("keptChild");
  keptChild.transform().SetParent(&kept.transform());
  Ref<GameObject> keptRef(kept);
  Ref<GameObject> keptChildRef(keptChild);
  // Names the parent alone. The child has to move with it, or it would go down with the replaced
  // scene.
  DontDestroyOnLoad(kept);

  game.engine().world().ReplaceActiveScene("Next", 1);
  EXPECT_FALSE(local);
  // These two stop the test on failure, because the lines below dereference the handles.
  ASSERT_TRUE(keptRef);
  ASSERT_TRUE(keptChildRef);
  EXPECT_EQ(keptRef->scene(), &game.engine().world().persistentScene());
  EXPECT_EQ(keptChildRef->scene(), &game.engine().world().persistentScene());
}

TEST_F(LifecycleTest, FindsSeeActiveObjectsOfLoadedAndKeptScenesInCreationOrder) {
  Probe& first = GameObject::Create("first").AddComponent<Probe>();
  GameObject& hidden = GameObject::Create("hidden");
  hidden.AddComponent<Probe>();
  hidden.SetActive(false);
  Probe& kept = GameObject::Create("kept").AddComponent<Probe>();
  // Moves kept to the persistent scene while first and last stay in the active one. The list still
  // expects it between them, so the order follows creation and does not go scene by scene.
  DontDestroyOnLoad(kept.gameObject());
  Probe& last = GameObject::Create("last").AddComponent<Probe>();

  EXPECT_EQ(FindObjectOfType<Probe>(), &first);
  EXPECT_EQ(FindObjectsOfType<Probe>(), (std::vector<Probe*>{&first, &kept, &last}));
  EXPECT_EQ(FindObjectOfType<Silent>(), nullptr);
}

TEST_F(LifecycleTest, OnlyBehavioursThatOverrideACallbackAreListed) {
  // Checked while compiling, so the test has nothing to run. Probe overrides Awake, Start and
  // others as well, yet its mask holds just the two per-frame callbacks.
  static_assert(CallbacksOf<Probe>() == (kUpdate | kLateUpdate));
  static_assert(CallbacksOf<Silent>() == 0);
  static_assert(CallbacksOf<Transform>() == 0);
}

TEST_F(LifecycleTest, ApplicationPauseReachesListeningBehaviours) {
  class PauseProbe : public Behaviour {
   public:
    void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    std::vector<bool> seen;
  };
  PauseProbe& probe = GameObject::Create("a").AddComponent<PauseProbe>();
  game.engine().SetApplicationPaused(true);
  // A repeated state is no change and is not passed on: three calls give the two entries true and
  // false.
  game.engine().SetApplicationPaused(true);
  game.engine().SetApplicationPaused(false);
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine
