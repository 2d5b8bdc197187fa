/*
 * Reads one content file with a ContentLibrary, without an engine or a scene, and checks the
 * objects built from its nested entries. The fixture does the read while it is being constructed,
 * so a test first asserts that there is a result and then walks from the base through its
 * children. One test covers the shape, names and poses of the tree, the other the field values and
 * object references.
 */
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/core/GameObject.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/support/LogCapture.h"

namespace engine::content_test {
namespace {

// templates/Nesting.json nests templates/Turret.json twice under one base.
class NestedTemplateTest : public ::testing::Test {
 protected:
  GameObject& Named(const std::string& name) {
    // Dereferences the result, so the caller must have asserted has_value() first.
    for (const auto& object : *objects)
      if (object->name() == name) return *object;
    ADD_FAILURE() << "no object named " << name;
    return *objects->front();
  }

  ContentLibrary library{KORVANDEL_TEST_DATA_DIR "/content"};
  // Declared before `objects` because members are initialised in this order: the read runs with
  // the log already captured, and its error can be shown when the result is empty.
  testing::LogCapture log;
  std::optional<ContentLibrary::Objects> objects = library.ReadObjects("templates/Nesting.json");
};

TEST_F(NestedTemplateTest, EachInstanceBuildsItsOwnObjectsWhereTheEntryStands) {
  ASSERT_TRUE(objects.has_value()) << log.lines().front();
  EXPECT_TRUE(log.lines().empty());
  ASSERT_EQ(objects->size(), 5u) << "the base and two turrets with a barrel each";
  GameObject& base = Named("base");
  ASSERT_EQ(base.transform().childCount(), 2u);
  GameObject& left = base.transform().GetChild(0)->gameObject();
  GameObject& right = base.transform().GetChild(1)->gameObject();
  EXPECT_EQ(left.name(), "turret") << "the root keeps its own name when the entry gives none";
  EXPECT_EQ(right.name(), "Right Turret");
  EXPECT_EQ(left.transform().localPosition(), Vector3(-2, 0, 0)) << "the entry's pose wins";
  for (GameObject* turret : {&left, &right}) {
    ASSERT_EQ(turret->transform().childCount(), 1u);
    EXPECT_EQ(turret->transform().GetChild(0)->localPosition(), Vector3(0, 0, 1));
  }
}

TEST_F(NestedTemplateTest, FieldsOverrideTheRootAndReferencesReachInsideAnInstance) {
  ASSERT_TRUE(objects.has_value());
  GameObject& base = Named("base");
  GameObject& left = base.transform().GetChild(0)->gameObject();
  GameObject& right = base.transform().GetChild(1)->gameObject();
  GameObject& rightBarrel = right.transform().GetChild(0)->gameObject();
  // The path steps through the instance's id to an object inside it, so it must pick the right
  // turret's barrel and not the left's.
  EXPECT_EQ(base.GetComponent<Holder>()->other.Get(), &rightBarrel) << "\"right/barrel\"";

  const Holder& overridden = *right.GetComponent<Holder>();
  EXPECT_EQ(overridden.count, 3);
  EXPECT_EQ(overridden.other.Get(), &base) << "an override refers to the outer file's objects";
  EXPECT_EQ(overridden.mover.Get(), right.GetComponent<Mover>()) << "untouched fields stay";

  const Holder& plain = *left.GetComponent<Holder>();
  EXPECT_EQ(plain.count, 7);
  EXPECT_EQ(plain.other.Get(), &left.transform().GetChild(0)->gameObject());
}

}  // namespace
}  // namespace engine::content_test
