/*
 * Keeps the platform's two function pointers and calls them on request; both lookups return null
 * until Register has run, and a later Register replaces both.
 */
#include "engine/input/EventSource.h"

namespace engine {
namespace {

struct Registered {
  EventSource* (*make)() = nullptr;
  EventSource* (*find)() = nullptr;
};

Registered& Platform() {
  // A local static, ready even if Register is called during static initialization.
  static Registered registered;
  return registered;
}

}  // namespace

EventSource* EventSource::Current() {
  return Platform().make ? Platform().make() : nullptr;
}

EventSource* EventSource::Existing() {
  return Platform().find ? Platform().find() : nullptr;
}

void EventSource::Register(EventSource* (*make)(), EventSource* (*find)()) {
  Platform() = {make, find};
}

}  // namespace engine
