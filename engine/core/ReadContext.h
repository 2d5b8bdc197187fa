#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

namespace engine {

class GameObject;
class Template;
struct TypeInfo;

// A template to instantiate, as a component field holds it.
using TemplateRef = std::shared_ptr<const Template>;

// What a field reader needs from the file being loaded: where it is (for error messages),
// the objects of the same file (for references) and the shared assets and templates.
class ReadContext {
 public:
  virtual ~ReadContext() = default;

  // Reports bad content at the current location and abandons the whole file.
  [[noreturn]] virtual void Fail(std::string_view expected) = 0;

  // The location inside the file, as a path of keys and indices.
  virtual void Enter(std::string_view key) = 0;
  virtual void Enter(std::size_t index) = 0;
  virtual void Leave() = 0;

  // An object of the same file by its authored id; Fail()s when there is none.
  virtual GameObject& FindObject(std::string_view id) = 0;
  // A data asset (a record of `type`) by its path under content/, loaded once and shared.
  virtual std::shared_ptr<void> LoadAsset(std::string_view path, const TypeInfo& type) = 0;
  virtual TemplateRef LoadTemplate(std::string_view path) = 0;
};

// Keeps the location right while a nested value is read, also when reading fails.
class ReadScope {
 public:
  template <typename Key>
  ReadScope(ReadContext& context, Key key) : context_(context) {
    context_.Enter(key);
  }
  ~ReadScope() { context_.Leave(); }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;

 private:
  ReadContext& context_;
};

}  // namespace engine
