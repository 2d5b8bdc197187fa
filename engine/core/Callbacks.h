#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

class Behaviour;
class Collider;
struct Collision;

// The per-frame and event callbacks a behaviour type overrides, found at compile time so the
// engine only ever visits the behaviours that have something to do.
enum Callback : std::uint32_t {
  kFixedUpdate = 1u << 0,
  kUpdate = 1u << 1,
  kLateUpdate = 1u << 2,
  kTriggerEnter = 1u << 3,
  kCollisionEnter = 1u << 4,
  kApplicationPause = 1u << 5,
  kApplicationQuit = 1u << 6,
};
using CallbackMask = std::uint32_t;

namespace detail {
// `&T::Update` names Behaviour's own member unless T (or a base between them) overrides it.
template <typename Member, typename BaseMember>
constexpr bool Overrides = !std::is_same_v<Member, BaseMember>;
}  // namespace detail

template <typename T>
constexpr CallbackMask CallbacksOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    using B = Behaviour;
    CallbackMask mask = 0;
    if (detail::Overrides<decltype(&T::FixedUpdate), void (B::*)()>) mask |= kFixedUpdate;
    if (detail::Overrides<decltype(&T::Update), void (B::*)()>) mask |= kUpdate;
    if (detail::Overrides<decltype(&T::LateUpdate), void (B::*)()>) mask |= kLateUpdate;
    if (detail::Overrides<decltype(&T::OnTriggerEnter), void (B::*)(Collider&)>)
      mask |= kTriggerEnter;
    if (detail::Overrides<decltype(&T::OnCollisionEnter), void (B::*)(const Collision&)>)
      mask |= kCollisionEnter;
    if (detail::Overrides<decltype(&T::OnApplicationPause), void (B::*)(bool)>)
      mask |= kApplicationPause;
    if (detail::Overrides<decltype(&T::OnApplicationQuit), void (B::*)()>) mask |= kApplicationQuit;
    return mask;
  }
}

}  // namespace engine
