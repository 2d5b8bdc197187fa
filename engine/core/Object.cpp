/*
 * Gives each object a slot in a shared table and a handle made of slot and generation, which
 * Resolve checks before returning a pointer. Freed slots are reused, the latest first.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

// Never shrinks, so a handle outlives any engine instance safely.
struct HandleTable {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> free;
  std::uint64_t nextSerial = 1;
};

HandleTable& Table() {
  static HandleTable table;
  return table;
}

}  // namespace

Object::Object() {
  HandleTable& table = Table();
  std::uint32_t index;
  if (!table.free.empty()) {
    index = table.free.back();
    table.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  table.slots[index].object = this;
  handle_ = {index, table.slots[index].generation};
  serial_ = table.nextSerial++;
}

Object::~Object() {
  HandleTable& table = Table();
  Slot& slot = table.slots[handle_.slot];
  slot.object = nullptr;
  // An object in slot 3 at generation 1 leaves the slot at 2, so the old handle no longer matches.
  // On wrapping round, 0 is skipped because Resolve rejects it.
  if (++slot.generation == 0) slot.generation = 1;
  table.free.push_back(handle_.slot);
}

Object* Object::Resolve(HandleId id) {
  const HandleTable& table = Table();
  if (id.generation == 0 || id.slot >= table.slots.size()) return nullptr;
  const Slot& slot = table.slots[id.slot];
  return slot.generation == id.generation ? slot.object : nullptr;
}

}  // namespace engine
