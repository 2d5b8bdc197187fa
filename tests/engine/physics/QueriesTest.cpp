/*
 * Places colliders in a scene and checks what raycasts and sphere overlaps find, including right
 * after something is moved, disabled, destroyed or given a body. Many checks query with no frame
 * or step in between, because queries must reflect the present state of the objects and not that
 * of the last step. The tests also cover which Rigidbody a collider belongs to, since that decides
 * how it moves and where the centre of mass lies.
 */
#include <gtest/gtest.h>

#include "engine/core/Lifetime.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "tests/engine/physics/PhysicsTestScene.h"
#include "tests/support/TestEngine.h"

namespace engine::testing {
namespace {

// Keeps order and duplicates, so comparing the result also checks the order of the colliders and
// how often each is listed.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (const Collider* collider : colliders) names.push_back(collider->gameObject().name());
  return names;
}

class QueryTest : public ::testing::Test {
 protected:
  TestEngine engine_;
};

TEST_F(QueryTest, ARayReportsTheNearestHitsPointNormalDistanceAndCollider) {
  MakeBox({.name = "Near", .position = {0, 0, 5}, .size = {2, 2, 2}});
  MakeBox({.name = "Far", .position = {0, 0, 10}, .size = {2, 2, 2}});
  RaycastHit hit;
  // The direction has length 3, yet the distance comes back as 4 in world units: the box at z = 5
  // has its face at 4. Directions need not be normalized.
  ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 3), hit));
  EXPECT_EQ(hit.collider->gameObject().name(), "Near");
  EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

  // The limit ends the ray 0.1 before the near face.
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 3.9f));
  EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, -1), hit));
}

TEST_F(QueryTest, MasksAndTheTriggerSwitchChooseWhatQueriesSee) {
  // Along the ray the faces come at z = 1.5 for Zone, 4 for Road and 7 for Mark, so taking out the
  // nearest reveals the next. The overlap sphere spans z = 1 to 9 and touches all three.
  MakeBox({.name = "Road", .position = {0, 0, 5}, .size = {2, 2, 2}, .layer = 11});
  MakeBox({.name = "Mark", .position = {0, 0, 8}, .size = {2, 2, 2}, .layer = 7});
  MakeBox({.name = "Zone", .position = {0, 0, 2}, .size = {1, 1, 1}, .trigger = true});
  struct Case {
    const char* label;
    // One bit per layer. Zone is given no layer and so lies on layer 0, which is why the mask for
    // layers 0 and 11 still finds it.
    int mask;
    bool hitTriggers;
    const char* rayHit;
    std::vector<std::string> overlap;
  };
  const Case cases[] = {
      {"everything", Physics::kAllLayers, true, "Zone", {"Road", "Mark", "Zone"}},
      {"no triggers", Physics::kAllLayers, false, "Road", {"Road", "Mark"}},
      {"layer 7 only", 1 << 7, true, "Mark", {"Mark"}},
      {"layers 0 and 11", (1 << 0) | (1 << 11), true, "Zone", {"Road", "Zone"}},
      {"nothing", 0, true, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The switch applies to all queries and not to a single call, so each case sets it anew.
    Physics::queriesHitTriggers(c.hitTriggers);
    RaycastHit hit;
    const bool found = Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit, 100, c.mask);
    // Has to stop the case on a mismatch, because rayHit is null where a miss is expected and
    // could not be compared with a name.
    ASSERT_EQ(found, c.rayHit != nullptr);
    if (found) {
      EXPECT_EQ(hit.collider->gameObject().name(), c.rayHit);
    }
    EXPECT_EQ(Names(Physics::OverlapSphere(Vector3(0, 0, 5), 4, c.mask)), c.overlap);
  }
}

TEST_F(QueryTest, AnOverlapListsEachColliderOnceInCreationOrderAndOnlyThoseItTouches) {
  // B before A, and static before dynamic before kinematic, so an order by name or a list kept per
  // kind of body would show.
  MakeBox({.name = "B", .position = {2, 0, 0}});
  MakeBox({.name = "A", .position = {-2, 0, 0}, .motion = Motion::Dynamic});
  MakeBox({.name = "Outside", .position = {0, 0, 3.6f}});  // its face is 3.1 away
  GameObject& car = MakeBox({.name = "Car", .position = {0, 0, -2}, .motion = Motion::Kinematic});
  car.AddComponent<BoxCollider>().center(Vector3(0, 0.5f, 0));  // a second collider, same object

  const std::vector<Collider*> found = Physics::OverlapSphere(Vector3(0.0f), 3);
  EXPECT_EQ(Names(found), (std::vector<std::string>{"B", "A", "Car", "Car"}));
  // The two entries for Car are its two colliders, not one reported twice.
  EXPECT_NE(found[2], found[3]);
  // The radius now passes the face at 3.1, which adds Outside as the fifth.
  EXPECT_EQ(Names(Physics::OverlapSphere(Vector3(0.0f), 3.2f)).size(), 5u);
}

TEST_F(QueryTest, DestroyedOrDisabledCollidersAndBodiesAreGoneFromQueriesAtOnce) {
  struct Case {
    const char* label;
    void (*remove)(GameObject&);
  };
  const Case cases[] = {
      {"object destroyed", [](GameObject& o) { Destroy(o); }},
      {"collider destroyed", [](GameObject& o) { Destroy(*o.GetComponent<BoxCollider>()); }},
      {"collider disabled", [](GameObject& o) { o.GetComponent<BoxCollider>()->enabled(false); }},
      {"object deactivated", [](GameObject& o) { o.SetActive(false); }},
      {"parent destroyed", [](GameObject& o) { Destroy(o.transform().parent()->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    GameObject& parent = GameObject::Create("Parent");
    GameObject& body = MakeBox({.name = "Body", .position = {0, 0, 5}, .motion = Motion::Dynamic});
    body.transform().SetParent(&parent.transform());
    body.GetComponent<Rigidbody>()->useGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    c.remove(body);
    // No frame runs between the removal and these queries, so a removal put off until the end of
    // the frame would fail here.
    EXPECT_FALSE(Physics::Raycast(Vector3(0.0f), Vector3(0, 0, 1), hit));
    EXPECT_TRUE(Physics::OverlapSphere(Vector3(0, 0, 5), 1).empty());
    // All cases share one engine. A body left over from this case would be hit by the next case's
    // ray, so the parent goes, taking its child along, and a frame runs before the next case.
    Destroy(parent);
    engine_.Frame();
  }
}

TEST_F(QueryTest, ChildCollidersWithoutABodyJoinTheBodyAboveThem) {
  GameObject& car = MakeBox({.name = "Car", .position = {0, 0, 5}, .motion = Motion::Dynamic});
  GameObject& cabin = GameObject::Create("Cabin");
  cabin.transform().SetParent(&car.transform());
  cabin.transform().localPosition(Vector3(0, 2, 0));
  auto& cabinBox = cabin.AddComponent<BoxCollider>();
  // The collider finds the body on its parent at once, without a step.
  EXPECT_EQ(cabinBox.attachedRigidbody(), car.GetComponent<Rigidbody>());

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 2, 0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider, &cabinBox);
  // Both colliders count for the centre of mass, between them.
  EXPECT_NEAR(car.GetComponent<Rigidbody>()->worldCenterOfMass().y, 1.0f, 1e-4f);

  // The body and its child fall as one.
  engine_.RunFor(0.5);
  // Half a second of free fall is about 1.2 units.
  EXPECT_LT(car.transform().position().y, -0.5f);
  EXPECT_NEAR(cabin.transform().position().y - car.transform().position().y, 2.0f, 1e-3f);
  // Aimed at the cabin's present height, so a shape left behind at y = 2 would be missed.
  ASSERT_TRUE(
      Physics::Raycast(Vector3(0, cabin.transform().position().y, 0), Vector3(0, 0, 1), hit));
  EXPECT_EQ(hit.collider, &cabinBox);
}

TEST_F(QueryTest, AChildColliderMovedWithinItsBodyIsFoundWhereItIsNow) {
  GameObject& car = MakeBox({.name = "Car", .motion = Motion::Kinematic});
  GameObject& arm = GameObject::Create("Arm");
  arm.transform().SetParent(&car.transform());
  arm.transform().localPosition(Vector3(0, 0, 3));
  auto& armBox = arm.AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 3), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, &armBox);

  arm.transform().localPosition(Vector3(0, 0, 6));  // as an animation moves a part
  // The arm moves within the body and the body moves too; the shape has to follow both, to (1, 0,
  // 6).
  car.transform().position(Vector3(1, 0, 0));
  // The ray may miss or hit something else, but not the arm at its old place. The collider is
  // compared only after a hit, because a miss could leave the earlier result in it.
  EXPECT_FALSE(Physics::Raycast(Vector3(1, 10, 3), Vector3(0, -1, 0), hit, 20, 1 << 0) &&
               hit.collider == &armBox);
  ASSERT_TRUE(Physics::Raycast(Vector3(1, 10, 6), Vector3(0, -1, 0), hit));
  EXPECT_EQ(hit.collider, &armBox);
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

TEST_F(QueryTest, ABodyAddedOrRemovedLaterTakesOrLeavesTheCollidersBelowIt) {
  GameObject& car = MakeBox({.name = "Car", .position = {0, 5, 0}});  // static so far
  engine_.RunFor(0.2);
  EXPECT_EQ(car.GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
  auto& body = car.AddComponent<Rigidbody>();
  // The collider existed before the body and still joins it as soon as it is added.
  EXPECT_EQ(car.GetComponent<BoxCollider>()->attachedRigidbody(), &body);
  engine_.RunFor(0.5);
  const float fallen = car.transform().position().y;
  // From y = 5, half a second of falling ends near 3.8.
  EXPECT_LT(fallen, 4.0f);

  Destroy(body);
  engine_.RunFor(0.5);
  // Compared exactly: without a body nothing may move the object, not even slightly.
  EXPECT_EQ(car.transform().position().y, fallen);  // stands where it was left
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 10, 0), Vector3(0, -1, 0), hit));
  // The collider outlives the body it belonged to and can still be hit, now as a static one.
  EXPECT_EQ(hit.collider, car.GetComponent<BoxCollider>());
  EXPECT_NEAR(hit.point.y, fallen + 0.5f, 1e-3f);
}

TEST_F(QueryTest, TheWorldScaleOfTheObjectScalesTheShape) {
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().localScale(Vector3(2, 2, 2));
  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetParent(&parent.transform());
  ball.transform().localPosition(Vector3(0, 0, 5));
  ball.transform().localScale(Vector3(1, 3, 1));
  // Parent and ball scales multiply to (2, 6, 2), and 0.5 × 6 gives the radius.
  ball.AddComponent<SphereCollider>().radius(0.5f);  // the largest axis wins: radius 3
  GameObject& pill = GameObject::Create("Pill");
  pill.transform().position(Vector3(20, 0, 0));
  pill.transform().localScale(Vector3(1, 2, 1));
  pill.AddComponent<CapsuleCollider>();  // height 2 × 2 along y

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
  // The parent's scale also doubles the local offset, so the ball's centre is at z = 10.
  EXPECT_NEAR(hit.distance, 10.0f - 3.0f, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Vector3(20, 10, 0), Vector3(0, -1, 0), hit));
  // Half of the scaled height of 4 lies above the centre at y = 0.
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);

  // Scaling later reshapes it too.
  parent.transform().localScale(Vector3(1, 1, 1));
  ASSERT_TRUE(Physics::Raycast(Vector3(0, 0, 0), Vector3(0, 0, 1), hit));
  // With the parent back at 1 the centre moves to z = 5 and the radius becomes 0.5 × 3 = 1.5. Both
  // have to update without a frame.
  EXPECT_NEAR(hit.distance, 5.0f - 1.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::testing
