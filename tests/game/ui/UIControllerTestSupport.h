#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/analytics/ProductAnalytics.h"
#include "engine/content/ContentLibrary.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "tests/engine/analytics/QueuedEvents.h"
#include "tests/engine/content/FakeReadContext.h"
#include "tests/support/SceneObjects.h"

// Interface screens built the way the game's scene files build them, for the HUD and result
// screen tests.
namespace game::ui_test {

// Builds every object of an in-memory content document into the active scene.
inline void Author(const nlohmann::json& objects) {
  const nlohmann::json document = {{"objects", objects}};
  EXPECT_NE(engine::Instantiate(std::make_shared<const engine::Template>("test", document)),
            nullptr);
}

// A template of the game's content, loaded the way a scene's template field loads it.
inline engine::TemplateRef ContentTemplate(std::string_view path) {
  engine::content_test::FakeReadContext referrer;
  return engine::Engine::Current().Service<engine::ContentLibrary>().LoadTemplate(path, referrer);
}

using engine::testing::Get;
using engine::testing::Named;

inline nlohmann::json Component(const std::string& type,
                                nlohmann::json fields = nlohmann::json::object()) {
  return {{"type", type}, {"fields", std::move(fields)}};
}

// An object called `name`, which is also its id.
inline nlohmann::json ObjectWith(const std::string& name, std::vector<nlohmann::json> components) {
  return {{"id", name}, {"name", name}, {"components", std::move(components)}};
}

inline nlohmann::json Object(const std::string& name, const std::string& type,
                             nlohmann::json fields = nlohmann::json::object()) {
  return ObjectWith(name, {Component(type, std::move(fields))});
}

// Adds a feedback player `name` whose one effect starts the particle system
// `name + " particles"`, so a test can see that it played.
inline void AddFeedbackProbe(nlohmann::json& objects, const std::string& name) {
  const std::string particles = name + " particles";
  objects.push_back(Object(particles, "ParticleSystem", {{"looping", false}, {"duration", 100}}));
  objects.push_back(
      Object(name, "FeedbackPlayer",
             {{"feedbacks", {{{"kind", "Particles"}, {"particles", {{"ref", particles}}}}}}}));
}

inline bool Played(const std::string& feedbackProbe) {
  return Get<engine::ParticleSystem>(feedbackProbe + " particles").isPlaying();
}

// A level manager with levelCounts[s] of the game's levels in stage s; it restores the saved
// stage and level when built.
inline nlohmann::json LevelManagerObject(const std::vector<int>& levelCounts) {
  nlohmann::json stages = nlohmann::json::array();
  for (std::size_t s = 0; s < levelCounts.size(); ++s) {
    nlohmann::json levels = nlohmann::json::array();
    for (int l = 0; l < levelCounts[s]; ++l)
      levels.push_back({{"asset", "levels/s" + std::to_string(s % 3 + 1) + "-l" +
                                      std::to_string(l % 5 + 1) + ".json"}});
    stages.push_back({{"levelConfigs", levels}});
  }
  return Object("levels", "LevelManager", {{"stages", stages}});
}

// The "level_id" of every queued analytics event called `event`, oldest first.
inline std::vector<std::string> QueuedLevelIds(const std::filesystem::path& dataDir,
                                               std::string_view event) {
  std::vector<std::string> ids;
  for (const nlohmann::json& queued :
       engine::testing::QueuedEvents(dataDir / engine::kProductAnalyticsQueueFile)) {
    if (queued.value("event_type", "") == event)
      ids.push_back(queued["event_properties"].value("level_id", "(none)"));
  }
  return ids;
}

}  // namespace game::ui_test
