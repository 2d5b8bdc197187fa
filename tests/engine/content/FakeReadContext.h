/*
 * Stands in for the file-based reader so that a field codec can be tested alone. A codec calls
 * Enter and Leave as it moves through a value, and the keys and indexes it is inside form the path
 * that Fail puts into its message. Fail throws a ReadFailure, which FailureOf turns back into text
 * for a test to compare.
 */
#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Reflection.h"

namespace engine::content_test {

// A failed read as FakeReadContext reports it: "error at <pointer>: expected <what>".
struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The failure a read reports, or "ok".
template <typename Read>
std::string FailureOf(Read read) {
  // Other exceptions pass through and fail the test, so they are not mistaken for a refused value.
  try {
    read();
    return "ok";
  } catch (const ReadFailure& failure) {
    return failure.what();
  }
}

// Reads field values without files: objects, assets and templates come from maps the test
// fills in.
class FakeReadContext final : public ReadContext {
 public:
  [[noreturn]] void Fail(std::string_view expected) override {
    std::string pointer;
    // With "1" and "level" entered, the message starts "error at /1/level"; at the top of the
    // value the " at " part is dropped.
    for (const std::string& token : path_) pointer += "/" + token;
    throw ReadFailure("error" + (pointer.empty() ? "" : " at " + pointer) + ": expected " +
                      std::string(expected));
  }
  void Enter(std::string_view key) override { path_.emplace_back(key); }
  void Enter(std::size_t index) override { path_.push_back(std::to_string(index)); }
  // Needs an Enter before it, as the path must not be empty here.
  void Leave() override { path_.pop_back(); }

  GameObject& FindObject(std::string_view id) override {
    auto found = objects.find(std::string(id));
    if (found == objects.end()) Fail("the id of an object in this file");
    return *found->second;
  }
  std::shared_ptr<void> LoadAsset(std::string_view path, const TypeInfo& type) override {
    auto found = assets.find(std::string(path));
    // An asset of another type fails just like an unknown path. Types are compared by address.
    if (found == assets.end() || found->second.first != &type) Fail("a known asset");
    return found->second.second;
  }
  // Accepts any path and gives an empty template that remembers it.
  TemplateRef LoadTemplate(std::string_view path) override {
    return std::make_shared<const Template>(std::string(path), nlohmann::json::object());
  }

  std::map<std::string, std::unique_ptr<GameObject>> objects;
  std::map<std::string, std::pair<const TypeInfo*, std::shared_ptr<void>>> assets;

 private:
  std::vector<std::string> path_;
};

}  // namespace engine::content_test
