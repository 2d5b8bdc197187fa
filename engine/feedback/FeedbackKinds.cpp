/*
 * Maps kind names to reader functions and uses them to turn authored JSON into effects. The
 * registration object in each kind's .cpp adds its reader during static initialization, before
 * content is read.
 */
#include "engine/feedback/FeedbackKinds.h"

#include <map>

namespace engine::FeedbackKinds {
namespace {

// Sorted by name, so the list in an error message does not depend on registration order.
std::map<std::string, Reader, std::less<>>& Readers() {
  // Built on first use, so Add works whichever .cpp's registrations run first.
  static std::map<std::string, Reader, std::less<>> readers;
  return readers;
}

std::string KindList() {
  std::string list;
  for (const auto& [kind, read] : Readers()) list += (list.empty() ? "" : ", ") + kind;
  return list;
}

}  // namespace

void Add(const std::string& kind, Reader read) {
  // emplace keeps the first reader when a name is added twice.
  Readers().emplace(kind, read);
}

std::unique_ptr<Feedback> Read(const nlohmann::json& value, ReadContext& context) {
  const auto kind = value.is_object() ? value.find("kind") : value.end();
  // The code below dereferences the iterator, so it relies on Fail not returning.
  if (!value.is_object() || kind == value.end())
    context.Fail("a feedback: an object with a \"kind\" (" + KindList() + ") and its fields");
  const auto found =
      kind->is_string() ? Readers().find(kind->get_ref<const std::string&>()) : Readers().end();
  if (found == Readers().end()) {
    ReadScope scope(context, "kind");
    context.Fail("one of the feedback kinds " + KindList());
  }
  nlohmann::json fields = value;
  fields.erase("kind");
  return found->second(fields, context);
}

}  // namespace engine::FeedbackKinds
