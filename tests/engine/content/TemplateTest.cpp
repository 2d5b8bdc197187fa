/*
 * Instantiates a template loaded by a scene and checks the copies: their references, Awake and
 * event calls, parent and pose. The fixture loads First, which brings in Turret.json and
 * Shell.json through its references, and keeps the turret's reference for the tests. Copies land
 * in the active scene, beside the objects that First put there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Instantiate.h"
#include "engine/content/SceneManager.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "tests/engine/content/ContentTestEngine.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestEngine.h"

namespace engine::content_test {
namespace {

// templates/Turret.json: a turret whose fields and calls refer to its barrel, reached through
// the first object of scenes/First.json. It refers to Shell.json, which refers back.
class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    EXPECT_TRUE(SceneManager::LoadSceneImmediately(0));
    turret = SceneManager::GetActiveScene().objects().front()->GetComponent<Holder>()->spawn;
    // Drops the Awake calls made by the scene load, so a test sees only those of its own copies.
    Receiver::calls.clear();
  }

  testing::TestEngine game{TestContent()};
  testing::LogCapture log;
  TemplateRef turret;
};

TEST_F(TemplateTest, TemplatesThatReferToEachOtherLoadOnce) {
  ASSERT_TRUE(turret);
  EXPECT_EQ(turret->path(), "templates/Turret.json");
  const Holder& root = *Instantiate(turret)->GetComponent<Holder>();
  ASSERT_TRUE(root.spawn);
  EXPECT_EQ(root.spawn->path(), "templates/Shell.json");
  GameObject* shell = Instantiate(root.spawn);
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->GetComponent<Holder>()->spawn, turret) << "the same template, not a reload";
  EXPECT_TRUE(log.errors().empty());
}

TEST_F(TemplateTest, EachCopyIsIndependentAndRefersToItsOwnObjects) {
  GameObject* first = Instantiate(turret);
  GameObject* second = Instantiate(turret);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  EXPECT_EQ(Receiver::calls, (std::vector<std::string>{"barrel.Awake", "barrel.Awake"}));
  for (GameObject* copy : {first, second}) {
    const Holder& holder = *copy->GetComponent<Holder>();
    ASSERT_EQ(copy->transform().childCount(), 1u);
    // The file's reference to its barrel must lead to this copy's barrel; a pointer carried over
    // from the other copy would pass a null check but fail here.
    EXPECT_EQ(holder.other.Get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(holder.mover.Get(), copy->GetComponent<Mover>());
    EXPECT_EQ(copy->scene(), &SceneManager::GetActiveScene());
  }
  // Receiver reports the name of its object, so renaming one barrel lets the two Ping lines show
  // which copy was called.
  second->transform().GetChild(0)->gameObject().name("second barrel");
  Receiver::calls.clear();
  first->GetComponent<Holder>()->onFire.Invoke();
  second->GetComponent<Holder>()->onFire.Invoke();
  EXPECT_EQ(Receiver::calls, (std::vector<std::string>{"barrel.Ping", "second barrel.Ping"}));
}

TEST_F(TemplateTest, UnderAParentTheRootKeepsItsAuthoredLocalPose) {
  GameObject& parent = GameObject::Create("parent");
  parent.transform().position(Vector3(1.0f, 0.0f, 0.0f));
  GameObject* copy = Instantiate(turret, &parent.transform());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().parent(), &parent.transform());
  // The authored position (0, 0, 5) is local: added to the parent's (1, 0, 0), with no turn or
  // scale, it gives (1, 0, 5).
  EXPECT_TRUE(ApproximatelyEqual(copy->transform().position(), Vector3(1.0f, 0.0f, 5.0f)));
}

TEST_F(TemplateTest, AtAPoseTheRootIsPlacedInTheWorld) {
  GameObject* copy = Instantiate(turret, Vector3(3.0f, 4.0f, 0.0f), Euler(0.0f, 90.0f, 0.0f));
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(ApproximatelyEqual(copy->transform().position(), Vector3(3.0f, 4.0f, 0.0f)));
  // A turn of 90 degrees about y takes forward (0, 0, 1) to (1, 0, 0), so the barrel is at (3 + 1,
  // 4, 0).
  EXPECT_TRUE(
      ApproximatelyEqual(copy->transform().GetChild(0)->position(), Vector3(4.0f, 4.0f, 0.0f)))
      << "the barrel sits one unit along the turned root's forward";
}

TEST_F(TemplateTest, NullTemplateGivesNoObjectAndOneErrorLine) {
  EXPECT_EQ(Instantiate(nullptr), nullptr);
  EXPECT_EQ(log.errors(), std::vector<std::string>{"Instantiate: the template is null"});
}

}  // namespace
}  // namespace engine::content_test
