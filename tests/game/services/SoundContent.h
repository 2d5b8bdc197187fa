/*
 * Makes a copy of the game's content and edits its JSON files, so the source content stays as it
 * was. SoundContent copies the tree, reads the list of edits, and hands the objects of the files
 * named there to Edit before writing them back. Additions already present are skipped. An edit
 * naming an object or a target component that does not exist is recorded as a test failure, and
 * the remaining edits still run.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace game::testing {

// Throws on malformed text, and also when the file cannot be opened, since the text is then empty
// and does not parse.
inline nlohmann::json ReadContentJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

// The first item of `list` whose `field` holds `value`, or null.
inline nlohmann::json* ItemWith(nlohmann::json& list, const std::string& field,
                                const std::string& value) {
  // An item without the field counts as holding an empty string.
  const auto found = std::find_if(list.begin(), list.end(), [&](const nlohmann::json& item) {
    return item.value(field, std::string()) == value;
  });
  // The pointer leads into `list` itself, so a later push_back or erase on that list can
  // invalidate it.
  return found == list.end() ? nullptr : &*found;
}

// Whether `item` has every field of `fields`, with the same values.
inline bool HasFields(const nlohmann::json& item, const nlohmann::json& fields) {
  for (const auto& [name, value] : fields.items())
    if (!item.contains(name) || item[name] != value) return false;
  return true;
}

// Makes one edit of tests/data/sound/scene-additions.json (its first comment says what each
// does) on the objects of a content file.
inline void Edit(nlohmann::json& objects, const nlohmann::json& edit) {
  if (edit.contains("add")) {
    const std::string id = edit["add"].at("id").get<std::string>();
    if (!ItemWith(objects, "id", id)) objects.push_back(edit["add"]);
    return;
  }
  const std::string id = edit.at("object").get<std::string>();
  nlohmann::json* object = ItemWith(objects, "id", id);
  if (!object) {
    ADD_FAILURE() << "no object " << id;
    return;
  }
  nlohmann::json& components = (*object)["components"];
  if (edit.contains("addComponent")) {
    const std::string type = edit["addComponent"].at("type").get<std::string>();
    if (!ItemWith(components, "type", type)) components.push_back(edit["addComponent"]);
    return;
  }
  if (edit.contains("removeComponent")) {
    const std::string type = edit["removeComponent"].get<std::string>();
    // Searches afresh after an erase because the later items have moved; the pointer difference is
    // the index of the match.
    while (nlohmann::json* gone = ItemWith(components, "type", type))
      components.erase(components.begin() + (gone - &components[0]));
    return;
  }
  const std::string type = edit.at("component").get<std::string>();
  nlohmann::json* component = ItemWith(components, "type", type);
  if (!component) {
    ADD_FAILURE() << id << " has no " << type;
    return;
  }
  // A missing field is created here as null; it loops as an empty list and becomes an array on the
  // first push_back.
  nlohmann::json& list = (*component)["fields"][edit.at("field").get<std::string>()];
  if (edit.contains("remove")) {
    // A partial match is enough to drop an item: {"a": 1} also removes {"a": 1, "b": 2}.
    nlohmann::json kept = nlohmann::json::array();
    for (const nlohmann::json& item : list)
      if (!HasFields(item, edit["remove"])) kept.push_back(item);
    list = kept;
  }
  // Runs after the removal, so one edit can replace an item. Here the whole item must be equal to
  // count as present.
  for (const nlohmann::json& item : edit.value("append", nlohmann::json::array()))
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The game's content copied under `folder`, with the sound wiring of
// tests/data/sound/scene-additions.json made; returns the copy's root.
inline std::filesystem::path SoundContent(const std::filesystem::path& folder) {
  const std::filesystem::path root = folder / "content";
  // Throws if the files are already there, so `folder` must exist and hold no earlier copy.
  std::filesystem::copy(KORVANDEL_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
  const nlohmann::json additions =
      ReadContentJson(KORVANDEL_TEST_DATA_DIR "/sound/scene-additions.json");
  for (const auto& [file, edits] : additions.items()) {
    nlohmann::json document = ReadContentJson(root / file);
    for (const nlohmann::json& edit : edits) Edit(document["objects"], edit);
    std::ofstream(root / file) << document.dump(2);
  }
  return root;
}

}  // namespace game::testing
