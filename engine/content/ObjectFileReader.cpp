/*
 * Turns the JSON of a scene or template into detached GameObjects in three passes: build objects
 * and components, link parents and set poses, then read component fields. Later passes find
 * objects by the ids the first one declared in the FileReadContext, so an entry may refer to one
 * further down the file. The first build also checks the entries and stores them on the Template,
 * and later builds start from that stored form. A nested template goes through the same passes in
 * a context of its own before its objects join the outer file.
 */
#include "engine/content/ObjectFileReader.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/FileReadContext.h"
#include "engine/content/ParsedObjectFile.h"
#include "engine/content/Template.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

using Parsed = ParsedObjectFile;
using Objects = std::vector<std::unique_ptr<GameObject>>;

constexpr std::string_view kObjectKeysExpected =
    "an object key: id, name, tag, layer, active, parent, position, rotation, scale or "
    "components";
constexpr std::string_view kInstanceKeysExpected =
    "an object key of a template instance: id, name, tag, layer, active, parent, position, "
    "rotation, scale, template or fields";

// Where a component's fields stand in the file, for error locations: "components/<i>/fields" of
// an object, or "fields/<type>" of a nested template's entry.
struct FieldsPlace {
  std::size_t component = 0;
  std::string_view overriddenType;  // the entry's key, for a nested template's override
};

// Holds the context at a component's fields while they are read. Component 1 of object 3 gives
// "/objects/3/components/1/fields", three steps below the object; an override gives
// "/objects/3/fields/<type>", two steps. The destructor leaves exactly as many as were entered,
// also when a read throws.
class FieldsScope {
 public:
  FieldsScope(ReadContext& context, const FieldsPlace& place) : context_(context) {
    // An empty type name marks a component listed by the entry itself, so `component` has a
    // meaning only in this branch.
    if (place.overriddenType.empty()) {
      context_.Enter("components");
      context_.Enter(place.component);
      context_.Enter("fields");
      depth_ = 3;
    } else {
      context_.Enter("fields");
      context_.Enter(place.overriddenType);
      depth_ = 2;
    }
  }
  ~FieldsScope() {
    for (int i = 0; i < depth_; ++i) context_.Leave();
  }
  FieldsScope(const FieldsScope&) = delete;
  FieldsScope& operator=(const FieldsScope&) = delete;

 private:
  ReadContext& context_;
  int depth_ = 0;
};

// A component made in the first pass whose fields wait for the last one. The pointers own nothing:
// `fields` points into the JSON document and `component` belongs to its object.
struct BuiltComponent {
  const nlohmann::json* fields;  // null when the content sets none
  FieldsPlace place;
  Component* component;
};

// Links an entry to what was built from it. `parsed` must keep its address until the last pass,
// and on a first build the pose is filled in through that same entry after this link is made.
struct BuiltObject {
  const Parsed::Object* parsed;
  GameObject* object;
  std::vector<BuiltComponent> components;
};

// ---- Reading an entry the first time: every check that needs no other object ----

// `key` of `entry` read with a field codec, when it is there.
template <typename V>
std::optional<V> ReadOptional(const nlohmann::json& entry, std::string_view key,
                              ReadContext& context) {
  // A missing key gives nullopt, which later means "leave the current value alone". A key set to
  // JSON null is present, so it goes to the codec like any other value.
  auto found = entry.find(key);
  if (found == entry.end()) return std::nullopt;
  ReadScope scope(context, key);
  V value{};
  FieldCodec<V>::Read(*found, value, context);
  return value;
}

std::string ParseId(const nlohmann::json& entry, FileReadContext& context) {
  // Fail does not return, so the optional read below always holds a value when it is dereferenced.
  if (!entry.contains("id")) context.Fail("an object with an \"id\"");
  return *ReadOptional<std::string>(entry, "id", context);
}

void ParseNameTagLayerActive(const nlohmann::json& entry, Parsed::Object& parsed,
                             FileReadContext& context) {
  parsed.name = ReadOptional<std::string>(entry, "name", context);
  parsed.tag = ReadOptional<std::string>(entry, "tag", context);
  parsed.layer = ReadOptional<int>(entry, "layer", context);
  if (parsed.layer && (*parsed.layer < 0 || *parsed.layer > 31)) {
    // ReadOptional has already left "layer", so the step is entered again for the error to point
    // at the value.
    ReadScope scope(context, "layer");
    context.Fail("a layer from 0 to 31");
  }
  parsed.active = ReadOptional<bool>(entry, "active", context);
}

std::vector<Parsed::Component> ParseComponents(const nlohmann::json& entry,
                                               FileReadContext& context) {
  std::vector<Parsed::Component> parsed;
  auto list = entry.find("components");
  if (list == entry.end()) return parsed;
  ReadScope listScope(context, "components");
  if (!list->is_array()) context.Fail("an array of components");
  parsed.reserve(list->size());
  for (std::size_t i = 0; i < list->size(); ++i) {
    ReadScope scope(context, i);
    const nlohmann::json& component = (*list)[i];
    constexpr std::string_view kExpected = "{ \"type\": \"<component type>\", \"fields\": { } }";
    if (!component.is_object() || !component.contains("type")) context.Fail(kExpected);
    codec::ExpectOnlyKeys(component, {"type", "fields"}, context, kExpected);
    const nlohmann::json& typeName = *component.find("type");
    // A name that is not a string and a name the registry does not know both end as null, and
    // share one error with a type that has no `addComponent`.
    const TypeInfo* type =
        typeName.is_string() ? TypeRegistry::Instance().Find(typeName.get_ref<const std::string&>())
                             : nullptr;
    if (!type || !type->addComponent) {
      ReadScope typeScope(context, "type");
      context.Fail("the name of a component type that content can add");
    }
    auto fields = component.find("fields");
    // Only a pointer to the fields is kept, not a copy, so the JSON document must outlive the
    // parsed entries. Null records that the component sets no fields.
    parsed.push_back({type, fields == component.end() ? nullptr : &*fields});
  }
  return parsed;
}

std::vector<Parsed::Override> ParseOverrides(const nlohmann::json& entry,
                                             FileReadContext& context) {
  std::vector<Parsed::Override> overrides;
  auto fields = entry.find("fields");
  if (fields == entry.end()) return overrides;
  ReadScope scope(context, "fields");
  if (!fields->is_object()) context.Fail("an object of component fields by component type");
  // The type names are not checked here because that takes the template's built root;
  // MatchOverrides does it at each build.
  for (const auto& [typeName, values] : fields->items()) overrides.push_back({typeName, &values});
  return overrides;
}

// Everything of an entry but its parent and pose.
Parsed::Object ParseEntry(const nlohmann::json& entry, FileReadContext& context) {
  if (!entry.is_object()) context.Fail("an object with an \"id\"");
  Parsed::Object parsed;
  // The "template" key decides which keys are legal: an instance may not list "components", and a
  // plain object may not have "fields". Keys are checked first, so a misspelt one is reported
  // before a missing id.
  if (entry.contains("template")) {
    codec::ExpectOnlyKeys(entry,
                          {"id", "name", "tag", "layer", "active", "parent", "position", "rotation",
                           "scale", "template", "fields"},
                          context, kInstanceKeysExpected);
    parsed.id = ParseId(entry, context);
    ReadScope scope(context, "template");
    const nlohmann::json& path = entry["template"];
    if (!path.is_string()) context.Fail("the path of a template file");
    parsed.templatePath = path.get_ref<const std::string&>();
  } else {
    codec::ExpectOnlyKeys(entry,
                          {"id", "name", "tag", "layer", "active", "parent", "position", "rotation",
                           "scale", "components"},
                          context, kObjectKeysExpected);
    parsed.id = ParseId(entry, context);
  }
  ParseNameTagLayerActive(entry, parsed, context);
  if (parsed.templatePath.empty())
    parsed.components = ParseComponents(entry, context);
  else
    parsed.overrides = ParseOverrides(entry, context);
  return parsed;
}

void ParsePose(const nlohmann::json& entry, Parsed::Object& parsed, FileReadContext& context) {
  // The parent stays an id here. It is looked up in PlaceObject at each build, because every load
  // makes new objects.
  if (auto parent = entry.find("parent"); parent != entry.end()) {
    ReadScope scope(context, "parent");
    if (!parent->is_string()) context.Fail("an object id");
    parsed.parent = parent->get_ref<const std::string&>();
  }
  parsed.position = ReadOptional<Vector3>(entry, "position", context);
  parsed.rotation = ReadOptional<Quaternion>(entry, "rotation", context);
  parsed.scale = ReadOptional<Vector3>(entry, "scale", context);
}

// ---- Building from the entries, at every load ----

void Declare(std::string id, GameObject& object, FileReadContext& context) {
  if (!context.AddObject(std::move(id), object)) {
    ReadScope scope(context, "id");
    context.Fail("an id that no other object of this file has");
  }
}

void ApplyTagLayerActive(const Parsed::Object& parsed, GameObject& object) {
  if (parsed.tag) object.tag(*parsed.tag);
  if (parsed.layer) object.layer(*parsed.layer);
  if (parsed.active) object.SetActive(*parsed.active);
}

// Everything of an object that needs no other object: name, tag, layer, active, components.
BuiltObject BuildObject(const Parsed::Object& parsed, FileReadContext& context, Objects& objects) {
  // The object is owned by `objects` before anything can fail, so an exception further on destroys
  // it. Without a name, the id serves as one.
  objects.push_back(GameObject::CreateDetached(parsed.name.value_or(parsed.id)));
  GameObject& object = *objects.back();
  Declare(parsed.id, object, context);
  ApplyTagLayerActive(parsed, object);
  std::vector<BuiltComponent> built;
  built.reserve(parsed.components.size());
  for (std::size_t i = 0; i < parsed.components.size(); ++i)
    built.push_back({parsed.components[i].fields, FieldsPlace{i, {}},
                     &object.AddComponent(*parsed.components[i].type)});
  return {&parsed, &object, std::move(built)};
}

// The components of `root` whose fields the entry's "fields" replace, by component type name.
std::vector<BuiltComponent> MatchOverrides(const Parsed::Object& parsed, GameObject& root,
                                           FileReadContext& context) {
  std::vector<BuiltComponent> overrides;
  overrides.reserve(parsed.overrides.size());
  for (const Parsed::Override& override : parsed.overrides) {
    Component* match = nullptr;
    // The first component of the type wins, so with two of the same type on the root the second
    // cannot be overridden. Components on inner objects are not searched.
    for (const auto& component : root.components()) {
      if (component->typeName() == override.type) {
        match = component.get();
        break;
      }
    }
    if (!match) {
      ReadScope fieldsScope(context, "fields");
      ReadScope typeScope(context, override.type);
      context.Fail("the type of a component on the template's root object");
    }
    overrides.push_back({override.fields, FieldsPlace{0, override.type}, match});
  }
  return overrides;
}

// An entry with "template": the template's objects, built where the entry stands. The root keeps
// its own name unless the entry gives one; the inner objects are declared as "<id>/<inner id>".
BuiltObject BuildNestedInstance(const Parsed::Object& parsed, FileReadContext& context,
                                Objects& objects) {
  TemplateRef source;
  {
    ReadScope scope(context, "template");
    source = context.LoadTemplate(parsed.templatePath);
    // This has to come before the nested read: if A contains B and B contains A, reading B finds A
    // further out in the chain and fails here instead of recursing without end.
    if (context.IsReading(source->path())) context.Fail("a template that does not contain itself");
  }
  // The inner context starts with an empty location and the template's own path, so errors inside
  // the template name that file rather than this one.
  FileReadContext inner(source->path(), context);
  // All three passes of the template finish here, so its internal parents and references are
  // resolved against its own ids, before the outer file changes anything.
  Objects nested = ReadObjectFile(*source, inner);
  GameObject* root = nullptr;
  for (const auto& object : nested)
    if (!root && !object->transform().parent()) root = object.get();
  // The root ends up with two ids: entry "e1" of a template whose root is "body" declares both
  // "e1" and "e1/body". Deeper nesting adds one prefix per level, as in "e1/gun/barrel".
  Declare(parsed.id, *root, context);
  for (const auto& [innerId, object] : inner.objects())
    Declare(parsed.id + "/" + innerId, *object, context);
  if (parsed.name) root->name(*parsed.name);
  ApplyTagLayerActive(parsed, *root);
  for (auto& object : nested) objects.push_back(std::move(object));
  // The overriding fields are only matched now and read in the outer file's last pass. They are
  // thus applied over the values the template set, and can refer to objects of the outer file.
  return {&parsed, root, MatchOverrides(parsed, *root, context)};
}

void PlaceObject(const BuiltObject& built, FileReadContext& context) {
  Transform& transform = built.object->transform();
  const Parsed::Object& parsed = *built.parsed;
  if (parsed.parent) {
    ReadScope scope(context, "parent");
    Transform& parent = context.FindObject(*parsed.parent).transform();
    // Links are made one by one, so a cycle shows at the entry that would close it: with A under B
    // and B under A, A is attached first, then B fails because A is already its child.
    if (&parent == &transform || parent.IsChildOf(transform))
      context.Fail("a parent that is neither the object itself nor one of its children");
    // The local pose is kept as it is, since the values set below are relative to the parent.
    // Parts the entry omits stay as they were, which for an instance means the template root's
    // pose.
    transform.SetParent(&parent, /*worldPositionStays=*/false);
  }
  if (parsed.position) transform.localPosition(*parsed.position);
  if (parsed.rotation) transform.localRotation(*parsed.rotation);
  if (parsed.scale) transform.localScale(*parsed.scale);
}

void ReadComponentFields(const BuiltObject& built, FileReadContext& context) {
  for (const BuiltComponent& component : built.components) {
    // Without fields, the component keeps the values it was created with.
    if (!component.fields) continue;
    const FieldsScope scope(context, component.place);
    component.component->type()->ReadFields(component.component, *component.fields, context);
  }
}

}  // namespace

Objects ReadObjectFile(const Template& file, FileReadContext& context) {
  const nlohmann::json& document = file.document();
  // The first build of a file reads its entries as it goes, in the order a build checks them,
  // and keeps them once the whole file has been built.
  std::shared_ptr<Parsed> parsing;
  // A stored form means an earlier build got through the whole file, so the checks on the
  // document's shape are skipped. Duplicate ids, parents and overrides are still checked at each
  // build.
  const Parsed* parsed = file.parsed();
  if (!parsed) {
    constexpr std::string_view kExpected = "an object with an \"objects\" array";
    if (!document.is_object() || !document.contains("objects")) context.Fail(kExpected);
    codec::ExpectOnlyKeys(document, {"objects"}, context, kExpected);
    parsing = std::make_shared<Parsed>();
    parsed = parsing.get();
  }
  ReadScope scope(context, "objects");
  const nlohmann::json* entries = nullptr;
  if (parsing) {
    entries = &document["objects"];
    if (!entries->is_array()) context.Fail("an array of objects");
    // Reserved whole: what is built points at the entries while more are read.
    parsing->objects.reserve(entries->size());
  }
  const std::size_t count = parsing ? entries->size() : parsed->objects.size();

  Objects objects;
  std::vector<BuiltObject> built;
  built.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    ReadScope objectScope(context, i);
    // `parsed` points at the same object as `parsing` on a first build, so the entry added here is
    // the one read on the next line.
    if (parsing) parsing->objects.push_back(ParseEntry((*entries)[i], context));
    const Parsed::Object& entry = parsed->objects[i];
    built.push_back(entry.templatePath.empty() ? BuildObject(entry, context, objects)
                                               : BuildNestedInstance(entry, context, objects));
  }
  // A separate pass, because a parent may be declared later in the file than its child.
  for (std::size_t i = 0; i < count; ++i) {
    ReadScope objectScope(context, i);
    // This fills in the entry that `built[i]` already points at, so PlaceObject sees the pose in
    // the same step.
    if (parsing) ParsePose((*entries)[i], parsing->objects[i], context);
    PlaceObject(built[i], context);
  }
  // Fields come last so that a reference to another object finds it declared, whatever the order
  // of the entries, and already placed.
  for (std::size_t i = 0; i < count; ++i) {
    ReadScope objectScope(context, i);
    ReadComponentFields(built[i], context);
  }
  // Reached only when nothing threw, so a file that fails part way stores no half-filled entries.
  if (parsing) file.parsed(std::move(parsing));
  return objects;
}

}  // namespace engine
