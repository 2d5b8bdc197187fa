/*
 * Checks how each kind of field is read from JSON, and the exact words used when a value is
 * refused. A table row names a C++ type through ReadAs, a JSON text and the expected outcome as
 * text. The test parses the JSON, lets FieldCodec read it with a FakeReadContext and prints the
 * field with the Show overload for its type; a refusal gives the failure message instead, so one
 * string comparison covers both outcomes. The fixture supplies the few objects and the asset that
 * references in the table can point to.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/TypeBuilder.h"
#include "tests/engine/content/ContentTestTypes.h"
#include "tests/engine/content/FakeReadContext.h"

namespace engine::content_test {
namespace {

// Values printed the way the table below writes them.
std::string Show(float value) {
  char text[32];
  // Three significant digits hide rounding noise and drop trailing zeros: 128/255 shows as 0.502,
  // and 2.0 as 2.
  std::snprintf(text, sizeof text, "%.3g", value);
  return text;
}
std::string Show(double value) {
  return Show(static_cast<float>(value));
}
std::string Show(int value) {
  return std::to_string(value);
}
std::string Show(bool value) {
  return value ? "true" : "false";
}
std::string Show(const std::string& value) {
  // The quotes tell a string from a number or name that is spelled the same.
  return "\"" + value + "\"";
}
std::string Show(Mood value) {
  return value == Mood::Calm ? "Calm" : "Angry";
}
std::string Show(const Color& c) {
  return "(" + Show(c.r) + " " + Show(c.g) + " " + Show(c.b) + " " + Show(c.a) + ")";
}
template <glm::length_t N>
std::string Show(const glm::vec<N, float, glm::defaultp>& v) {
  std::string text = "(";
  for (glm::length_t i = 0; i < N; ++i) text += (i ? " " : "") + Show(v[i]);
  return text + ")";
}
std::string Show(const Quaternion& q) {
  // The real part comes first. A turn of 90 degrees about y has cos 45 = 0.707 as w and sin 45 =
  // 0.707 as y, so it shows as (0.707 0 0.707 0).
  return Show(Vector4(q.w, q.x, q.y, q.z));
}
// Declared ahead of the list template, which looks up Show for its elements among the overloads
// visible where it is written. The definition has to wait until after the template, because it
// shows waves through it.
std::string Show(const Tuning& t);
template <typename V>
std::string Show(const std::vector<V>& values) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) text += (i ? " " : "") + Show(values[i]);
  return text + "]";
}
std::string Show(const Tuning& t) {
  return "{level " + Show(t.level) + " difficulty " + Show(t.difficulty) + " waves " +
         Show(t.waves) + "}";
}
// An unset reference shows as null, which is also what a JSON null is expected to give.
std::string Show(const Ref<GameObject>& ref) {
  return ref ? ref->name() : "null";
}
std::string Show(const Ref<Transform>& ref) {
  return ref ? "transform of " + ref->gameObject().name() : "null";
}
std::string Show(const Ref<Mover>& ref) {
  // Shows the registered name of the component's actual type. A Ref<Mover> that points to a fast
  // mover therefore shows ContentFastMover, which tells the table which component was picked.
  return ref ? ref->typeName() + " of " + ref->gameObject().name() : "null";
}
std::string Show(const std::shared_ptr<Tuning>& asset) {
  return asset ? Show(*asset) : "null";
}
// The path is enough, since the fake context makes its templates without any content.
std::string Show(const TemplateRef& source) {
  return source ? source->path() : "null";
}
// An event shows the calls it makes when invoked.
std::string Show(const AuthoredEvent& event) {
  // The list of calls is static and shared by all receivers, so it is emptied first; otherwise
  // entries from earlier cases or from Awake would show up in the result. Invoking the event runs
  // the real methods, which proves that targets and arguments were bound and not merely accepted.
  Receiver::calls.clear();
  event.Invoke();
  std::string text;
  for (const std::string& call : Receiver::calls) text += (text.empty() ? "" : ", ") + call;
  return text;
}

using Reader = std::string (*)(const nlohmann::json&, ReadContext&);

// Reads a value as a V and shows it. The type appears only inside the body, so its instances share
// one signature and fit the Reader pointer in the table.
template <typename V>
std::string ReadAs(const nlohmann::json& value, ReadContext& context) {
  // Starts from the type's default values, so a field missing from the JSON keeps its default: a
  // Tuning read without a difficulty shows 1.
  V field{};
  FieldCodec<V>::Read(value, field, context);
  return Show(field);
}

// One row of the table: the type to read as, the JSON text, and what should come of it.
struct CodecCase {
  const char* name;
  Reader read;
  const char* json;
  std::string result;  // the value read, or the failure
};

void PrintTo(const CodecCase& c, std::ostream* out) {
  *out << c.name << ": " << c.json;
}

// Texts that several rows expect. They are written out here and not taken from the codecs, so a
// change of wording there makes the rows fail.
constexpr const char* kIntRange = "a whole number from -2147483648 to 2147483647";
constexpr const char* kColour =
    "a colour: [r, g, b] or [r, g, b, a] with channels from 0 to 1, or \"#RRGGBB\" or "
    "\"#RRGGBBAA\"";
constexpr const char* kObjectRef = "{ \"ref\": \"<object id>\" } or null";
constexpr const char* kNoSuchId = "the id of an object in this file";

// Builds the same text as FakeReadContext::Fail. The place is a JSON pointer inside the value,
// empty for the value itself: "/1" gives "error at /1: expected ...", and "" gives "error:
// expected ...". The two functions must change together.
std::string Error(const std::string& at, const std::string& expected) {
  return "error" + (at.empty() ? "" : " at " + at) + ": expected " + expected;
}

// Whole numbers are judged by how they are written as well as by value: 3.0 is refused for an int,
// and 2147483648 is one past the largest. Failures in lists and records point at the inner value,
// so a bad level in the second record is at /1/level. A reference that asks for ContentMover
// accepts the fast mover, because a derived type counts as its base. Scale shows 0.500000 because
// Receiver prints its argument with std::to_string, not with Show.
const CodecCase kCases[] = {
    {"Int", ReadAs<int>, "-2147483648", "-2147483648"},
    {"IntAboveRange", ReadAs<int>, "2147483648", Error("", kIntRange)},
    {"IntFromFraction", ReadAs<int>, "1.5", Error("", kIntRange)},
    {"IntFromWholeFloat", ReadAs<int>, "3.0", Error("", kIntRange)},
    {"IntFromString", ReadAs<int>, "\"5\"", Error("", kIntRange)},
    {"Float", ReadAs<float>, "1.5", "1.5"},
    {"FloatFromInteger", ReadAs<float>, "2", "2"},
    {"FloatOutOfRange", ReadAs<float>, "1e39", Error("", "a number within the range of a float")},
    {"FloatFromBool", ReadAs<float>, "true", Error("", "a number")},
    {"Double", ReadAs<double>, "0.25", "0.25"},
    {"Bool", ReadAs<bool>, "true", "true"},
    {"BoolFromNumber", ReadAs<bool>, "1", Error("", "true or false")},
    {"String", ReadAs<std::string>, "\"hi\"", "\"hi\""},
    {"StringFromNumber", ReadAs<std::string>, "3", Error("", "a string")},
    {"Vector2", ReadAs<Vector2>, "[1, 2]", "(1 2)"},
    {"Vector3", ReadAs<Vector3>, "[1, 2.5, -3]", "(1 2.5 -3)"},
    {"Vector4", ReadAs<Vector4>, "[1, 2, 3, 4]", "(1 2 3 4)"},
    {"Vector3TooShort", ReadAs<Vector3>, "[1, 2]", Error("", "an array of 3 numbers")},
    {"Vector3OfStrings", ReadAs<Vector3>, "[\"1\", 2, 3]", Error("", "an array of 3 numbers")},
    {"QuaternionFromEulerDegrees", ReadAs<Quaternion>, "[0, 90, 0]", "(0.707 0 0.707 0)"},
    {"QuaternionFromTwoAngles", ReadAs<Quaternion>, "[0, 90]",
     Error("", "an array of 3 Euler angles in degrees")},
    {"ColourRgb", ReadAs<Color>, "[1, 0, 0.5]", "(1 0 0.5 1)"},
    {"ColourRgba", ReadAs<Color>, "[0, 0, 1, 0.25]", "(0 0 1 0.25)"},
    {"ColourHex", ReadAs<Color>, "\"#FF8000\"", "(1 0.502 0 1)"},
    {"ColourHexWithAlpha", ReadAs<Color>, "\"#00000080\"", "(0 0 0 0.502)"},
    {"ColourBadHex", ReadAs<Color>, "\"#GG0000\"", Error("", kColour)},
    {"ColourShortHex", ReadAs<Color>, "\"#FFF\"", Error("", kColour)},
    {"ColourChannelAboveOne", ReadAs<Color>, "[2, 0, 0]", Error("", kColour)},
    {"ColourTwoChannels", ReadAs<Color>, "[1, 0]", Error("", kColour)},
    {"Enum", ReadAs<Mood>, "\"Angry\"", "Angry"},
    {"EnumWrongCase", ReadAs<Mood>, "\"angry\"", Error("", "one of \"Calm\", \"Angry\"")},
    {"EnumFromNumber", ReadAs<Mood>, "1", Error("", "one of \"Calm\", \"Angry\"")},
    {"List", ReadAs<std::vector<int>>, "[1, 2, 3]", "[1 2 3]"},
    {"ListOfBools", ReadAs<std::vector<bool>>, "[true, false]", "[true false]"},
    {"ListWithBadElement", ReadAs<std::vector<int>>, "[1, \"x\"]", Error("/1", kIntRange)},
    {"ListFromNumber", ReadAs<std::vector<int>>, "5", Error("", "an array")},
    {"RecordKeepsDefaultsOfAbsentFields", ReadAs<Tuning>, R"({"level": 2, "waves": [4]})",
     "{level 2 difficulty 1 waves [4]}"},
    {"RecordUnknownField", ReadAs<Tuning>, R"({"lvl": 2})",
     Error("/lvl", "a field of ContentTuning")},
    {"RecordFromArray", ReadAs<Tuning>, "[]", Error("", "an object of ContentTuning fields")},
    {"RecordsInAList", ReadAs<std::vector<Tuning>>, R"([{"level": 1}, {"level": "x"}])",
     Error("/1/level", kIntRange)},

    {"ObjectRef", ReadAs<Ref<GameObject>>, R"({"ref": "player"})", "player"},
    {"ObjectRefNull", ReadAs<Ref<GameObject>>, "null", "null"},
    {"ObjectRefDangling", ReadAs<Ref<GameObject>>, R"({"ref": "ghost"})", Error("/ref", kNoSuchId)},
    {"ObjectRefFromString", ReadAs<Ref<GameObject>>, "\"player\"", Error("", kObjectRef)},
    {"ObjectRefExtraKey", ReadAs<Ref<GameObject>>, R"({"ref": "player", "x": 1})",
     Error("/x", kObjectRef)},
    {"TransformRef", ReadAs<Ref<Transform>>, R"({"ref": "camera"})", "transform of camera"},
    {"ComponentRefFirstThatIsOne", ReadAs<Ref<Mover>>, R"({"ref": "player"})",
     "ContentFastMover of player"},
    {"ComponentRefNamed", ReadAs<Ref<Mover>>, R"({"ref": "player", "component": "ContentMover"})",
     "ContentFastMover of player"},
    {"ComponentRefObjectHasNone", ReadAs<Ref<Mover>>, R"({"ref": "camera"})",
     Error("", "a reference to an object with a ContentMover component")},
    {"ComponentRefNamedIsNoMover", ReadAs<Ref<Mover>>,
     R"({"ref": "player", "component": "ContentReceiver"})",
     Error("", "a reference to an object with a ContentReceiver component that is a ContentMover")},
    {"ComponentRefUnknownType", ReadAs<Ref<Mover>>, R"({"ref": "player", "component": "Nope"})",
     Error("/component", "the name of a registered component type")},
    {"Asset", ReadAs<std::shared_ptr<Tuning>>, R"({"asset": "levels/easy.json"})",
     "{level 1 difficulty 1 waves []}"},
    {"AssetNull", ReadAs<std::shared_ptr<Tuning>>, "null", "null"},
    {"AssetPathNotAString", ReadAs<std::shared_ptr<Tuning>>, R"({"asset": 3})",
     Error("/asset", "{ \"asset\": \"<path of a ContentTuning file>\" } or null")},
    {"AssetFromTemplateRef", ReadAs<std::shared_ptr<Tuning>>, R"({"template": "t.json"})",
     Error("", "{ \"asset\": \"<path of a ContentTuning file>\" } or null")},
    {"Template", ReadAs<TemplateRef>, R"({"template": "templates/a.json"})", "templates/a.json"},
    {"TemplateNull", ReadAs<TemplateRef>, "null", "null"},
    {"TemplateFromString", ReadAs<TemplateRef>, "\"templates/a.json\"",
     Error("", "{ \"template\": \"<path of a template file>\" } or null")},

    {"EventCallsInOrderWithArguments", ReadAs<AuthoredEvent>,
     R"([{"target": "player", "call": "Ping"}, {"target": "player", "call": "Add", "arg": 2},
         {"target": "player", "call": "Scale", "arg": 0.5},
         {"target": "player", "call": "SetFlag", "component": "ContentReceiver", "arg": true},
         {"target": "player", "call": "Say", "arg": "hi"}])",
     "player.Ping, player.Add 2, player.Scale 0.500000, player.SetFlag true, player.Say hi"},
    {"EventFindsTheComponentWithTheMethod", ReadAs<AuthoredEvent>,
     R"([{"target": "camera", "call": "Ping"}])", "camera.Ping"},
    {"EventUnknownMethod", ReadAs<AuthoredEvent>, R"([{"target": "player", "call": "Explode"}])",
     Error("/0/call", "a method that a component of the target object has")},
    {"EventNamedComponentLacksMethod", ReadAs<AuthoredEvent>,
     R"([{"target": "player", "call": "Ping", "component": "ContentFastMover"}])",
     Error("/0/call", "a method of ContentFastMover that content may call")},
    {"EventNamedComponentAbsent", ReadAs<AuthoredEvent>,
     R"([{"target": "camera", "call": "Ping", "component": "ContentHolder"}])",
     Error("/0/component", "a component type that the target object has")},
    {"EventUnknownTarget", ReadAs<AuthoredEvent>, R"([{"target": "ghost", "call": "Ping"}])",
     Error("/0/target", kNoSuchId)},
    {"EventArgumentOfWrongKind", ReadAs<AuthoredEvent>,
     R"([{"target": "player", "call": "Add", "arg": "2"}])", Error("/0/arg", kIntRange)},
    {"EventArgumentMissing", ReadAs<AuthoredEvent>, R"([{"target": "player", "call": "Add"}])",
     Error("/0", "an \"arg\" for Add, which takes one")},
    {"EventArgumentForNone", ReadAs<AuthoredEvent>,
     R"([{"target": "player", "call": "Ping", "arg": 1}])",
     Error("/0/arg", "no \"arg\": Ping takes no argument")},
    {"EventUnknownKey", ReadAs<AuthoredEvent>,
     R"([{"target": "player", "call": "Ping", "delay": 1}])",
     Error("/0/delay",
           "{ \"target\": \"<object id>\", \"call\": \"<method>\" } with an optional "
           "\"component\" and \"arg\"")},
};

// Reads each value with the objects "player" (a fast mover and a receiver) and "camera" (a
// receiver only) and the asset "levels/easy.json" at hand.
class FieldCodecTest : public ::testing::TestWithParam<CodecCase> {
 protected:
  // Sets up just enough for the references in the table. No engine or scene is started: the
  // objects live in the context alone.
  FieldCodecTest() {
    // The player gets a mover and a receiver, so a reference by type has to choose between
    // components and an event has to search for the one with the method. The camera has no mover,
    // which gives the row for an object without the wanted component something to fail on.
    AddObject("player").AddComponent<FastMover>();
    context.objects["player"]->AddComponent<Receiver>();
    AddObject("camera").AddComponent<Receiver>();
    auto easy = std::make_shared<Tuning>();
    // Differs from the default of 0, so the row that reads the asset shows that this very object
    // came back and not a fresh Tuning.
    easy->level = 1;
    // Stored with its type, since LoadAsset refuses the asset when the type asked for is another
    // one.
    context.assets["levels/easy.json"] = {TypeOf<Tuning>(), easy};
  }

  // The context owns the object, so the returned reference is good for as long as the entry stays
  // in the map. Adding the same id again would destroy the earlier object.
  GameObject& AddObject(const std::string& id) {
    return *(context.objects[id] = GameObject::CreateDetached(id));
  }

  // Built anew for each row, so neither the path left behind by a failed read nor an object
  // carries over to the next.
  FakeReadContext context;
};

TEST_P(FieldCodecTest, ReadsTheValueOrSaysWhatWasExpected) {
  const CodecCase& c = GetParam();
  std::string result;
  // Parsing happens inside the call, but a mistake in the JSON text of a row throws an exception
  // of the JSON library. FailureOf does not catch that, so a badly written row fails loudly
  // instead of passing as a refused value.
  const std::string failure =
      FailureOf([&] { result = c.read(nlohmann::json::parse(c.json), context); });
  // The result is filled in only when the read succeeds; after a failure it is still empty and the
  // message is compared in its place.
  EXPECT_EQ(failure == "ok" ? result : failure, c.result);
}

// The row's name becomes part of the test's name, so it must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Values, FieldCodecTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::content_test
