#include "engine/content/ObjectFileReader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/FileReadContext.h"
#include "engine/content/Template.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr std::string_view kObjectKeysExpected =
    "an object key: id, name, tag, layer, active, parent, position, rotation, scale or "
    "components";

// Where a component's fields stand in the file, for error locations: "components/<i>/fields" of
// an object, or "fields/<type>" of a nested template's entry.
struct FieldsPlace {
  std::size_t component = 0;
  std::string_view overriddenType;  // the entry's key, for a nested template's override
};

class FieldsScope {
 public:
  FieldsScope(ReadContext& context, const FieldsPlace& place) : context_(context) {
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

constexpr std::string_view kInstanceKeysExpected =
    "an object key of a template instance: id, name, tag, layer, active, parent, position, "
    "rotation, scale, template or fields";

struct BuiltComponent {
  const nlohmann::json* fields;  // null when the content sets none
  FieldsPlace place;
  Component* component;
};

struct BuiltObject {
  const nlohmann::json* entry;
  GameObject* object;
  std::vector<BuiltComponent> components;
};

// Reads `key` of `entry` with a field codec when it is there.
template <typename V>
bool ReadOptional(const nlohmann::json& entry, std::string_view key, V& value,
                  ReadContext& context) {
  auto found = entry.find(key);
  if (found == entry.end()) return false;
  ReadScope scope(context, key);
  FieldCodec<V>::Read(*found, value, context);
  return true;
}

std::string ReadId(const nlohmann::json& entry, FileReadContext& context) {
  if (!entry.contains("id")) context.Fail("an object with an \"id\"");
  std::string id;
  ReadOptional(entry, "id", id, context);
  return id;
}

void DeclareObject(std::string id, GameObject& object, FileReadContext& context) {
  if (!context.AddObject(std::move(id), object)) {
    ReadScope scope(context, "id");
    context.Fail("an id that no other object of this file has");
  }
}

void ReadTagLayerActive(const nlohmann::json& entry, GameObject& object, FileReadContext& context) {
  std::string tag;
  if (ReadOptional(entry, "tag", tag, context)) object.tag(std::move(tag));
  int layer = 0;
  if (ReadOptional(entry, "layer", layer, context)) {
    if (layer < 0 || layer > 31) {
      ReadScope scope(context, "layer");
      context.Fail("a layer from 0 to 31");
    }
    object.layer(layer);
  }
  bool active = true;
  if (ReadOptional(entry, "active", active, context)) object.SetActive(active);
}

std::vector<BuiltComponent> AddComponents(const nlohmann::json& entry, GameObject& object,
                                          FileReadContext& context) {
  std::vector<BuiltComponent> built;
  auto list = entry.find("components");
  if (list == entry.end()) return built;
  ReadScope listScope(context, "components");
  if (!list->is_array()) context.Fail("an array of components");
  for (std::size_t i = 0; i < list->size(); ++i) {
    ReadScope scope(context, i);
    const nlohmann::json& component = (*list)[i];
    constexpr std::string_view kExpected = "{ \"type\": \"<component type>\", \"fields\": { } }";
    if (!component.is_object() || !component.contains("type")) context.Fail(kExpected);
    codec::ExpectOnlyKeys(component, {"type", "fields"}, context, kExpected);
    const nlohmann::json& typeName = *component.find("type");
    const TypeInfo* type =
        typeName.is_string() ? TypeRegistry::Instance().Find(typeName.get_ref<const std::string&>())
                             : nullptr;
    if (!type || !type->addComponent) {
      ReadScope typeScope(context, "type");
      context.Fail("the name of a component type that content can add");
    }
    auto fields = component.find("fields");
    built.push_back({fields == component.end() ? nullptr : &*fields, FieldsPlace{i, {}},
                     &object.AddComponent(*type)});
  }
  return built;
}

// Everything of an object that needs no other object: name, tag, layer, active, components.
BuiltObject CreateObject(const nlohmann::json& entry, FileReadContext& context,
                         std::vector<std::unique_ptr<GameObject>>& objects) {
  codec::ExpectOnlyKeys(entry,
                        {"id", "name", "tag", "layer", "active", "parent", "position", "rotation",
                         "scale", "components"},
                        context, kObjectKeysExpected);
  std::string id = ReadId(entry, context);
  std::string name = id;
  ReadOptional(entry, "name", name, context);
  objects.push_back(GameObject::CreateDetached(std::move(name)));
  GameObject& object = *objects.back();
  DeclareObject(std::move(id), object, context);
  ReadTagLayerActive(entry, object, context);
  return {&entry, &object, AddComponents(entry, object, context)};
}

// The components of `root` whose fields the entry's "fields" replace, by component type name.
std::vector<BuiltComponent> FieldOverrides(const nlohmann::json& entry, GameObject& root,
                                           FileReadContext& context) {
  std::vector<BuiltComponent> overrides;
  auto fields = entry.find("fields");
  if (fields == entry.end()) return overrides;
  ReadScope scope(context, "fields");
  if (!fields->is_object()) context.Fail("an object of component fields by component type");
  for (const auto& [typeName, values] : fields->items()) {
    Component* match = nullptr;
    for (Component* component : root.GetComponents<Component>())
      if (component->typeName() == typeName) match = match ? match : component;
    if (!match) {
      ReadScope typeScope(context, typeName);
      context.Fail("the type of a component on the template's root object");
    }
    overrides.push_back({&values, FieldsPlace{0, typeName}, match});
  }
  return overrides;
}

// An entry with "template": the template's objects, built where the entry stands. The root keeps
// its own name unless the entry gives one; the inner objects are declared as "<id>/<inner id>".
BuiltObject CreateNestedInstance(const nlohmann::json& entry, FileReadContext& context,
                                 std::vector<std::unique_ptr<GameObject>>& objects) {
  codec::ExpectOnlyKeys(entry,
                        {"id", "name", "tag", "layer", "active", "parent", "position", "rotation",
                         "scale", "template", "fields"},
                        context, kInstanceKeysExpected);
  std::string id = ReadId(entry, context);
  TemplateRef source;
  {
    ReadScope scope(context, "template");
    if (!entry["template"].is_string()) context.Fail("the path of a template file");
    source = context.LoadTemplate(entry["template"].get<std::string>());
    if (context.IsReading(source->path())) context.Fail("a template that does not contain itself");
  }
  FileReadContext inner(source->path(), context);
  std::vector<std::unique_ptr<GameObject>> nested = ReadObjectFile(source->document(), inner);
  GameObject* root = nullptr;
  for (const auto& object : nested)
    if (!root && !object->transform().parent()) root = object.get();
  DeclareObject(id, *root, context);
  for (const auto& [innerId, object] : inner.objects())
    DeclareObject(id + "/" + innerId, *object, context);
  std::string name;
  if (ReadOptional(entry, "name", name, context)) root->name(std::move(name));
  ReadTagLayerActive(entry, *root, context);
  for (auto& object : nested) objects.push_back(std::move(object));
  return {&entry, root, FieldOverrides(entry, *root, context)};
}

void PlaceObject(const BuiltObject& built, FileReadContext& context) {
  Transform& transform = built.object->transform();
  const nlohmann::json& entry = *built.entry;
  if (entry.contains("parent")) {
    ReadScope scope(context, "parent");
    if (!entry["parent"].is_string()) context.Fail("an object id");
    Transform& parent = context.FindObject(entry["parent"].get<std::string>()).transform();
    if (&parent == &transform || parent.IsChildOf(transform))
      context.Fail("a parent that is neither the object itself nor one of its children");
    transform.SetParent(&parent, /*worldPositionStays=*/false);
  }
  Vector3 position = transform.localPosition();
  if (ReadOptional(entry, "position", position, context)) transform.localPosition(position);
  Quaternion rotation = transform.localRotation();
  if (ReadOptional(entry, "rotation", rotation, context)) transform.localRotation(rotation);
  Vector3 scale = transform.localScale();
  if (ReadOptional(entry, "scale", scale, context)) transform.localScale(scale);
}

void ReadComponentFields(const BuiltObject& built, FileReadContext& context) {
  for (const BuiltComponent& component : built.components) {
    if (!component.fields) continue;
    const FieldsScope scope(context, component.place);
    component.component->type()->ReadFields(component.component, *component.fields, context);
  }
}

}  // namespace

std::vector<std::unique_ptr<GameObject>> ReadObjectFile(const nlohmann::json& document,
                                                        FileReadContext& context) {
  constexpr std::string_view kExpected = "an object with an \"objects\" array";
  if (!document.is_object() || !document.contains("objects")) context.Fail(kExpected);
  codec::ExpectOnlyKeys(document, {"objects"}, context, kExpected);
  const nlohmann::json& entries = document["objects"];
  ReadScope scope(context, "objects");
  if (!entries.is_array()) context.Fail("an array of objects");

  std::vector<std::unique_ptr<GameObject>> objects;
  std::vector<BuiltObject> built;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ReadScope objectScope(context, i);
    const nlohmann::json& entry = entries[i];
    if (!entry.is_object()) context.Fail("an object with an \"id\"");
    built.push_back(entry.contains("template") ? CreateNestedInstance(entry, context, objects)
                                               : CreateObject(entry, context, objects));
  }
  for (std::size_t i = 0; i < built.size(); ++i) {
    ReadScope objectScope(context, i);
    PlaceObject(built[i], context);
  }
  for (std::size_t i = 0; i < built.size(); ++i) {
    ReadScope objectScope(context, i);
    ReadComponentFields(built[i], context);
  }
  return objects;
}

}  // namespace engine
