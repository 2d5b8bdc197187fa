/*
 * Runs small box scenes through the physics and checks which contact callbacks arrive, on which
 * objects and in what order. Small behaviours on the objects note each callback while the engine
 * runs, and the assertions read those notes after RunFor returns. Contacts with a trigger are kept
 * apart from solid collisions, and pairs expected to stay silent are checked as well. The fixture
 * gives a test one engine, while the table-driven tests build a new one per case so that each case
 * starts from its own scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

// Counts contacts into a number that outlives it.
class OutlivedCounter : public Behaviour {
 public:
  // The pointer is not checked, so count has to be set before the first contact arrives.
  void OnCollisionEnter(const Collision&) override { ++*count; }
  int* count = nullptr;
};

// Writes "<own object> hears <other object>" into a log shared by several objects.
class OrderLogger : public Behaviour {
 public:
  void OnCollisionEnter(const Collision& collision) override {
    // Entries are appended as the callbacks run, so the vector itself shows the order of delivery.
    // The log must be set before the first step with a contact.
    log->push_back(gameObject().name() + " hears " + collision.gameObject->name());
  }
  std::vector<std::string>* log = nullptr;
};

// Destroys its own object when it hears of a contact.
class SelfDestroyer : public Behaviour {
 public:
  void OnTriggerEnter(Collider&) override { Destroy(gameObject()); }
  void OnCollisionEnter(const Collision&) override { Destroy(gameObject()); }
};

class ContactTest : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the engine exists before a test body creates
  // objects and is gone before the next test starts.
  TestEngine engine_;
};

TEST_F(ContactTest, ABoxLandingOnTheFloorCollidesOnceAndAgainAfterParting) {
  GameObject& floor = MakeFloor();
  GameObject& box = MakeBox({.name = "Box", .position = {0, 2, 0}, .motion = Motion::Dynamic});
  auto& recorder = box.AddComponent<ContactRecorder>();
  auto& floorRecorder = floor.AddComponent<ContactRecorder>();

  // The box's underside starts at 1.5 above the floor's top and needs about 0.55 s to land. The
  // rest of the 2 s is spent lying there, which must not add a second entry.
  engine_.RunFor(2.0);
  EXPECT_EQ(recorder.collisions, std::vector<std::string>{"Floor"});
  EXPECT_EQ(floorRecorder.collisions, std::vector<std::string>{"Box"});
  // Half the unit box rests above the floor's top at y = 0, hence 0.5.
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.05f);
  // A reference, not a copy: the second landing below overwrites it, so its checks have to come
  // before that.
  const Collision& landing = recorder.lastCollision;
  // Each side is told about the other one's body. A static floor has no Rigidbody, so the box gets
  // null here and the floor gets the box's body.
  EXPECT_EQ(landing.rigidbody, nullptr);
  ASSERT_FALSE(landing.contacts.empty());
  EXPECT_NEAR(landing.contacts[0].normal.y, 1.0f, 1e-3f);  // from the floor up into the box
  EXPECT_LT(landing.relativeVelocity.y, -1.0f);            // the box was falling onto it
  EXPECT_EQ(floorRecorder.lastCollision.rigidbody, box.GetComponent<Rigidbody>());

  // Lifting the box by its transform ends the touch, so the next landing counts as a new contact.
  box.transform().position(Vector3(0, 2, 0));
  engine_.RunFor(2.0);
  EXPECT_EQ(recorder.collisions, (std::vector<std::string>{"Floor", "Floor"}));
}

TEST_F(ContactTest, TouchesOfOneStepArriveInTheOrderTheCollidersWereMade) {
  // B is made before A so that sorting by name would give a different log from creation order.
  std::vector<std::string> log;
  // Made in this order, and landing in the same step.
  for (const char* name : {"Floor", "B", "A"}) {
    const bool floor = std::string_view(name) == "Floor";
    // Both boxes start with their undersides 0.1 above the floor and fall equally far, so they
    // land together. At x = -2 and x = 2 they cannot touch each other.
    GameObject& object = floor ? MakeFloor()
                               : MakeBox({.name = name,
                                          .position = {name[0] == 'A' ? 2.0f : -2.0f, 0.6f, 0},
                                          .motion = Motion::Dynamic});
    object.AddComponent<OrderLogger>().log = &log;
  }
  engine_.RunFor(0.3);
  // Creation order decides twice: B's pair comes before A's, and within a pair the floor, made
  // first, hears first.
  EXPECT_EQ(log, (std::vector<std::string>{"Floor hears B", "B hears Floor", "Floor hears A",
                                           "A hears Floor"}));
}

TEST_F(ContactTest, AKinematicBodyMovedByItsTransformFiresAStaticTriggerOnceOnBothSides) {
  GameObject& car = MakeBox({.name = "Car", .motion = Motion::Kinematic});
  car.AddComponent<Slider>();
  auto& carRecorder = car.AddComponent<ContactRecorder>();
  GameObject& piece =
      MakeBox({.name = "Piece", .position = {5, 0, 0}, .size = {2, 4, 4}, .trigger = true});
  auto& pieceRecorder = piece.AddComponent<ContactRecorder>();

  // At speed 10 the car's front face goes from x = 0.5 to about 3.5, short of the piece's near
  // face at 4. The touch comes around 0.35 s, in the second run.
  engine_.RunFor(0.3);
  EXPECT_TRUE(pieceRecorder.triggers.empty());
  engine_.RunFor(0.6);  // the car is inside the piece now
  EXPECT_EQ(pieceRecorder.triggers, std::vector<std::string>{"Car"});
  EXPECT_EQ(carRecorder.triggers, std::vector<std::string>{"Piece"});
  // The piece is a trigger, so neither side may get a collision as well.
  EXPECT_TRUE(carRecorder.collisions.empty());
}

TEST(ContactCases, TriggersFireBetweenMovingBodiesAndWhatTheyMeetAndTheBodysObjectHearsToo) {
  struct Case {
    const char* label;
    Motion mover;
    Motion target;
    // Exactly one of the two colliders is a trigger in each case; the flag is passed to the target
    // and negated for the sphere.
    bool triggerOnTarget;  // else on the mover
  };
  const Case cases[] = {
      {"dynamic trigger into kinematic", Motion::Dynamic, Motion::Kinematic, false},
      {"dynamic trigger into static", Motion::Dynamic, Motion::Static, false},
      {"kinematic trigger into kinematic", Motion::Kinematic, Motion::Kinematic, false},
      {"dynamic into a kinematic body's trigger", Motion::Dynamic, Motion::Kinematic, true},
      {"kinematic into a kinematic body's trigger", Motion::Kinematic, Motion::Kinematic, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestEngine engine;
    GameObject& mover = GameObject::Create("Mover");
    auto& body = mover.AddComponent<Rigidbody>();
    body.useGravity(false);
    body.isKinematic(c.mover == Motion::Kinematic);
    auto& moverRecorder = mover.AddComponent<ContactRecorder>();
    // The mover's collider sits on a child object; the body's own object hears of its contacts
    // too.
    GameObject& tip = GameObject::Create("Tip");
    tip.transform().SetParent(&mover.transform());
    // The collider is added below an object that already has a Rigidbody, and attaches to that
    // body although Tip has none of its own.
    auto& sphere = tip.AddComponent<SphereCollider>();
    sphere.radius(0.1f);
    sphere.isTrigger(!c.triggerOnTarget);
    // Both kinds of mover travel at 10 units a second. The sphere's edge starts at 0.1 and the
    // target's face is at 2.5, so they meet after about 0.24 s, well inside the 0.5 s run.
    if (c.mover == Motion::Kinematic)
      mover.AddComponent<Slider>();
    else
      body.velocity(Vector3(10, 0, 0));
    GameObject& target = MakeBox({.name = "Target",
                                  .position = {3, 0, 0},
                                  .motion = c.target,
                                  .trigger = c.triggerOnTarget});
    auto& targetRecorder = target.AddComponent<ContactRecorder>();

    engine.RunFor(0.5);
    // The target is given the collider it met, so it records Tip, the collider's object, and not
    // Mover, the body's object.
    EXPECT_EQ(targetRecorder.triggers, std::vector<std::string>{"Tip"});
    EXPECT_EQ(moverRecorder.triggers, std::vector<std::string>{"Target"});
    EXPECT_TRUE(targetRecorder.collisions.empty());
    EXPECT_EQ(sphere.attachedRigidbody(), &body);
  }
}

TEST_F(ContactTest, KinematicAndStaticSolidsMeetWithoutContacts) {
  GameObject& car = MakeBox({.name = "Car", .motion = Motion::Kinematic});
  car.AddComponent<Slider>();
  auto& carRecorder = car.AddComponent<ContactRecorder>();
  MakeBox({.name = "Wall", .position = {3, 0, 0}});
  MakeBox({.name = "Truck", .position = {5, 0, 0}, .motion = Motion::Kinematic});

  // The car covers about 10 units, reaching the wall's face at 2.5 and the truck's at 4.5. Empty
  // recorders therefore mean that it went through both silently, not that it never got there.
  engine_.RunFor(1.0);
  EXPECT_TRUE(carRecorder.collisions.empty());
  EXPECT_TRUE(carRecorder.triggers.empty());
}

TEST_F(ContactTest, AReceiverDestroyedByAnEarlierCallbackHearsNoMore) {
  GameObject& floor = MakeFloor();
  GameObject& box = MakeBox({.name = "Box", .position = {0, 0.6f, 0}, .motion = Motion::Dynamic});
  // Added before the counter because the test relies on it hearing the contact first. If the
  // counter came first, heardAfter would be 1.
  box.AddComponent<SelfDestroyer>();
  // Kept in the test because the box and its components are destroyed during the run and could not
  // be read afterwards.
  int heardAfter = 0;
  box.AddComponent<OutlivedCounter>().count = &heardAfter;
  // The floor's side comes first (it was created first) and still hears the box.
  auto& floorRecorder = floor.AddComponent<ContactRecorder>();

  engine_.RunFor(0.5);
  EXPECT_EQ(heardAfter, 0);
  EXPECT_EQ(floorRecorder.collisions, std::vector<std::string>{"Box"});
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
  MakeFloor(/*layer=*/11);
  GameObject& bullet =
      MakeBox({.name = "Bullet", .position = {0, 1, 0}, .motion = Motion::Dynamic, .layer = 10});
  auto& recorder = bullet.AddComponent<ContactRecorder>();
  // Set as (10, 11) and read back as (11, 10): the order within a pair makes no difference.
  Physics::IgnoreLayerCollision(10, 11);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(11, 10));

  engine_.RunFor(1.0);
  EXPECT_TRUE(recorder.collisions.empty());
  // A box held by the floor would stay near 0.5, while a free fall of one second from y = 1 ends
  // near -3.9.
  EXPECT_LT(bullet.transform().position().y, -1.0f);  // fell through

  LogCapture log;
  // One number out of range is enough to refuse the pair; the message still names both.
  Physics::IgnoreLayerCollision(3, 32);
  EXPECT_EQ(log.errors(),
            std::vector<std::string>{
                "PHYSICS ERROR -> IgnoreLayerCollision: layers are 0-31, not 3 and 32"});
}

TEST(ContactCases, ADisabledDeactivatedOrMovedFloorStopsHoldingAtOnceEvenASleepingBox) {
  struct Case {
    const char* label;
    // A plain function pointer, so the lambdas in the table cannot capture anything and get the
    // floor as an argument.
    void (*takeAway)(GameObject& floor);
  };
  const Case cases[] = {
      {"disabled", [](GameObject& floor) { floor.GetComponent<BoxCollider>()->enabled(false); }},
      {"deactivated", [](GameObject& floor) { floor.SetActive(false); }},
      {"moved away", [](GameObject& floor) { floor.transform().position(Vector3(100, 0, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestEngine engine;
    GameObject& floor = MakeFloor();
    GameObject& box = MakeBox({.name = "Box", .position = {0, 0.5f, 0}, .motion = Motion::Dynamic});
    // The box starts already resting on the floor, so this time is there for it to fall asleep.
    engine.RunFor(3.0);
    ASSERT_NEAR(box.transform().position().y, 0.5f, 0.05f);
    // Without this check the fall below would not prove that taking the floor away wakes a
    // sleeping body.
    ASSERT_TRUE(box.GetComponent<Rigidbody>()->IsSleeping());

    c.takeAway(floor);
    RaycastHit hit;
    // The ray goes down at x = 5, z = 5, beside the box but over the floor. No step has run since
    // the change, so a miss shows that queries see it immediately.
    EXPECT_FALSE(Physics::Raycast(Vector3(5, 5, 5), Vector3(0, -1, 0), hit));
    engine.RunFor(0.5);
    EXPECT_LT(box.transform().position().y, 0.0f);
  }
}

}  // namespace
}  // namespace engine::testing
