/*
 * Registers two plain records and one component at start-up and checks what the type registry can
 * then do with them: find them by name or by C++ type, create the component, fill fields from JSON
 * and call methods by name. The bound methods only append to a shared list of strings, which the
 * method test clears before a call and compares after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeBuilder.h"
#include "tests/engine/content/FakeReadContext.h"

namespace engine {
namespace {

std::vector<std::string> calls;

class GadgetBase : public Behaviour {
 public:
  int charges = 0;
  void Recharge() { calls.push_back("Recharge"); }
};

// Binds a member and a method of its base class, and private ones, from its own Reflect.
class Gadget : public GadgetBase {
 public:
  // Gives the component one callback to detect; the factory test expects callbacks() to equal
  // kUpdate.
  void Update() override {}
  const std::string& label() const { return label_; }

  // Being a member, this may name private members. `&Gadget::charges` has the type `int
  // GadgetBase::*`, as the member belongs to the base, so the builder has to accept pointers to
  // members of a base class as well as of Gadget itself.
  static void Reflect(TypeBuilder<Gadget>& type) {
    type.Field("charges", &Gadget::charges)
        .Field("label", &Gadget::label_)
        .Method("Recharge", &Gadget::Recharge)
        .Method("Toggle", &Gadget::Toggle)
        .Method("Count", &Gadget::Count)
        .Method("Tune", &Gadget::Tune)
        .Method("Say", &Gadget::Say)
        .Method("Rename", &Gadget::Rename);
  }

 private:
  void Toggle(bool on) { calls.push_back(on ? "Toggle on" : "Toggle off"); }
  void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
  void Tune(float f) { calls.push_back("Tune " + std::to_string(f)); }
  void Say(const std::string& text) { calls.push_back("Say " + text); }
  void Rename(std::string name) { calls.push_back("Rename " + name); }

  std::string label_;
};

// Badge inherits Labelled's fields through Base<>; Padding puts Labelled at an offset inside
// Badge, so reading a base field must move the pointer to it.
struct Padding {
  // With 8-byte doubles these fill 24 bytes ahead of Labelled, so a Badge's address is not its
  // Labelled's address.
  double pad[3] = {0.0, 0.0, 0.0};
};

struct Labelled {
  std::string label;
  static void Reflect(TypeBuilder<Labelled>& type) { type.Field("label", &Labelled::label); }
};

struct Badge : Padding, Labelled {
  int rank = 0;
  static void Reflect(TypeBuilder<Badge>& type) {
    type.Base<Labelled>().Field("rank", &Badge::rank);
  }
};

// The derived record registers first: the base is found when first needed.
const RecordRegistration<Badge> badgeRegistration{"ReflectBadge"};
// Objects like these are constructed in the order they are defined in the file, so Labelled is not
// yet registered when Badge is.
const RecordRegistration<Labelled> labelledRegistration{"ReflectLabelled"};
const ComponentRegistration<Gadget> gadgetRegistration{"ReflectGadget"};

TEST(TypeRegistrationTest, RegistryFindsTypesByNameAndByType) {
  const TypeInfo* gadget = TypeRegistry::Instance().Find("ReflectGadget");
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(gadget, TypeOf<Gadget>());
  EXPECT_EQ(gadget->kind, TypeKind::Component);
  EXPECT_EQ(TypeOf<Badge>()->kind, TypeKind::Record);
  EXPECT_EQ(TypeRegistry::Instance().Find("ReflectNothing"), nullptr);
  EXPECT_EQ(TypeOf<GadgetBase>(), nullptr) << "never registered";
}

TEST(TypeRegistrationTest, FactoryAddsThroughTheTemplateSoCallbacksAreKnown) {
  auto object = GameObject::CreateDetached("holder");
  Component& added = object->AddComponent(*TypeOf<Gadget>());
  auto* gadget = dynamic_cast<Gadget*>(&added);
  ASSERT_NE(gadget, nullptr);
  EXPECT_EQ(added.type(), TypeOf<Gadget>());
  EXPECT_EQ(added.typeName(), "ReflectGadget");
  EXPECT_EQ(gadget->callbacks(), kUpdate);
}

TEST(TypeRegistrationTest, FieldsBindMembersOfTheClassItsBaseAndPrivateOnes) {
  auto object = GameObject::CreateDetached("holder");
  Component& gadget = object->AddComponent(*TypeOf<Gadget>());
  content_test::FakeReadContext context;
  TypeOf<Gadget>()->ReadFields(&gadget, nlohmann::json{{"charges", 3}, {"label", "zap"}}, context);
  EXPECT_EQ(static_cast<Gadget&>(gadget).charges, 3);
  EXPECT_EQ(static_cast<Gadget&>(gadget).label(), "zap");
}

TEST(TypeRegistrationTest, BaseLendsItsFieldsAtTheBasesAddress) {
  const TypeInfo& badge = *TypeOf<Badge>();
  EXPECT_EQ(badge.base(), TypeOf<Labelled>());
  EXPECT_TRUE(badge.IsA(*TypeOf<Labelled>()));
  EXPECT_FALSE(TypeOf<Labelled>()->IsA(badge));
  EXPECT_NE(badge.FindField("label"), nullptr);

  Badge read;
  content_test::FakeReadContext context;
  // One call fills both kinds of field: rank is Badge's own, while label comes from the base and
  // needs the address moved past the padding.
  badge.ReadFields(&read, nlohmann::json{{"label", "gold"}, {"rank", 2}}, context);
  EXPECT_EQ(read.label, "gold");
  EXPECT_EQ(read.rank, 2);
  EXPECT_EQ(read.pad[0], 0.0) << "written through a pointer that was not moved to the base";
}

TEST(TypeRegistrationTest, UnknownFieldFailsAtItsKeyNamingTheType) {
  Badge read;
  content_test::FakeReadContext context;
  // rank is a valid key, so the failure must come from title alone.
  EXPECT_EQ(
      content_test::FailureOf([&] {
        TypeOf<Badge>()->ReadFields(&read, nlohmann::json{{"rank", 1}, {"title", "x"}}, context);
      }),
      "error at /title: expected a field of ReflectBadge");
}

TEST(TypeRegistrationTest, MethodsAreCalledByNameWithTheirArgument) {
  struct Case {
    const char* method;
    MethodArgument argument;
    const char* call;
  };
  // Empty braces make a default argument, used for the method that takes none. Say takes a const
  // reference and Rename a value, yet both are called with a std::string. std::to_string prints a
  // float with six decimals, hence 0.500000.
  const Case cases[] = {
      {"Recharge", {}, "Recharge"},
      {"Toggle", true, "Toggle on"},
      {"Count", 4, "Count 4"},
      {"Tune", 0.5f, "Tune 0.500000"},
      {"Say", std::string("hi"), "Say hi"},
      {"Rename", std::string("bob"), "Rename bob"},
  };
  auto object = GameObject::CreateDetached("holder");
  Component& gadget = object->AddComponent(*TypeOf<Gadget>());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    const MethodInfo* method = TypeOf<Gadget>()->FindMethod(c.method);
    ASSERT_NE(method, nullptr);
    // The kind is the index of the alternative the argument holds, so a caller can compare the two
    // before making the call.
    EXPECT_EQ(method->argumentKind, c.argument.index());
    // One gadget serves the cases in turn, so the list is emptied to leave only this call in it.
    calls.clear();
    method->call(gadget, c.argument);
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
  }
  EXPECT_EQ(TypeOf<Gadget>()->FindMethod("Explode"), nullptr);
}

}  // namespace
}  // namespace engine
