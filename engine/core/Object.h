#pragma once

#include <cstdint>

namespace engine {

// Where an object's handle points: a slot in the process-wide table and the generation the
// slot had when the object took it. A slot's generation moves on when its object dies, so a
// stale handle can never reach a newer object that reuses the slot.
struct HandleId {
  std::uint32_t slot = 0;
  std::uint32_t generation = 0;  // 0 never names a live object

  friend bool operator==(const HandleId&, const HandleId&) = default;
};

// Base of everything a Ref<T> can point at: game objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  HandleId handle() const { return handle_; }
  // Increasing in creation order over the whole process; used to keep finds in creation order.
  std::uint64_t creationSerial() const { return serial_; }

  // Looks a handle up; null once its object has been destroyed.
  static Object* Resolve(HandleId id);

 private:
  HandleId handle_;
  std::uint64_t serial_;
};

}  // namespace engine
