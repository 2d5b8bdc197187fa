#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace game::testing {

inline nlohmann::json ReadContentJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, /*ignore_comments=*/true);
}

inline nlohmann::json* ObjectWithId(nlohmann::json& objects, const std::string& id) {
  const auto found = std::find_if(objects.begin(), objects.end(), [&](const nlohmann::json& o) {
    return o.value("id", std::string()) == id;
  });
  return found == objects.end() ? nullptr : &*found;
}

// The game's content copied under `folder`, with the sound wiring of
// tests/data/sound/scene-additions.json applied; returns the copy's root.
inline std::filesystem::path SoundContent(const std::filesystem::path& folder) {
  const std::filesystem::path root = folder / "content";
  std::filesystem::copy(KORVANDEL_CONTENT_DIR, root, std::filesystem::copy_options::recursive);
  const nlohmann::json additions =
      ReadContentJson(KORVANDEL_TEST_DATA_DIR "/sound/scene-additions.json");
  for (const auto& [file, change] : additions.items()) {
    nlohmann::json document = ReadContentJson(root / file);
    nlohmann::json& objects = document["objects"];
    const nlohmann::json replaced = change.value("objects", nlohmann::json::array());
    const nlohmann::json added = change.value("components", nlohmann::json::object());
    for (const nlohmann::json& object : replaced) {
      if (nlohmann::json* same = ObjectWithId(objects, object.at("id").get<std::string>()))
        *same = object;
      else
        objects.push_back(object);
    }
    for (const auto& [id, components] : added.items()) {
      nlohmann::json* object = ObjectWithId(objects, id);
      if (!object) {
        ADD_FAILURE() << file << " has no object " << id;
        continue;
      }
      nlohmann::json& present = (*object)["components"];
      for (const nlohmann::json& component : components) {
        const std::string type = component.at("type").get<std::string>();
        const bool there = std::any_of(present.begin(), present.end(), [&](const auto& c) {
          return c.value("type", std::string()) == type;
        });
        if (!there) present.push_back(component);
      }
    }
    std::ofstream(root / file) << document.dump(2);
  }
  return root;
}

}  // namespace game::testing
