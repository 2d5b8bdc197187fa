#include "engine/content/ObjectFileReader.h"

#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/content/FileReadContext.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

constexpr std::string_view kObjectKeysExpected =
    "an object key: id, name, tag, layer, active, parent, position, rotation, scale or "
    "components";

struct BuiltComponent {
  const nlohmann::json* entry;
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
    std::string typeName;
    ReadOptional(component, "type", typeName, context);
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    if (!type || !type->addComponent) {
      ReadScope typeScope(context, "type");
      context.Fail("the name of a component type that content can add");
    }
    built.push_back({&component, &object.AddComponent(*type)});
  }
  return built;
}

// Everything of an object that needs no other object: name, tag, layer, active, components.
BuiltObject CreateObject(const nlohmann::json& entry, FileReadContext& context,
                         std::vector<std::unique_ptr<GameObject>>& objects) {
  if (!entry.is_object()) context.Fail("an object with an \"id\"");
  codec::ExpectOnlyKeys(entry,
                        {"id", "name", "tag", "layer", "active", "parent", "position", "rotation",
                         "scale", "components"},
                        context, kObjectKeysExpected);
  std::string id = ReadId(entry, context);
  std::string name = id;
  ReadOptional(entry, "name", name, context);
  objects.push_back(GameObject::CreateDetached(std::move(name)));
  GameObject& object = *objects.back();
  if (!context.AddObject(id, object)) {
    ReadScope scope(context, "id");
    context.Fail("an id that no other object of this file has");
  }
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
  return {&entry, &object, AddComponents(entry, object, context)};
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
  ReadScope listScope(context, "components");
  for (std::size_t i = 0; i < built.components.size(); ++i) {
    const BuiltComponent& component = built.components[i];
    auto fields = component.entry->find("fields");
    if (fields == component.entry->end()) continue;
    ReadScope scope(context, i);
    ReadScope fieldsScope(context, "fields");
    component.component->type()->ReadFields(component.component, *fields, context);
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
    built.push_back(CreateObject(entries[i], context, objects));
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
