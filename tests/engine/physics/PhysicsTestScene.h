#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine::testing {

// Moves its object along +x at a steady speed in Update, as the game's car mover does.
class Slider : public Behaviour {
 public:
  void Update() override { transform().Translate(Vector3(speed * Time::deltaTime(), 0, 0)); }
  float speed = 10.0f;
};

// Writes down every contact its object hears about, by the other object's name.
class ContactRecorder : public Behaviour {
 public:
  void OnTriggerEnter(Collider& other) override { triggers.push_back(other.gameObject().name()); }
  void OnCollisionEnter(const Collision& collision) override {
    collisions.push_back(collision.gameObject->name());
    lastCollision = collision;
  }

  std::vector<std::string> triggers;
  std::vector<std::string> collisions;
  Collision lastCollision;
};

enum class Motion { Static, Kinematic, Dynamic };

struct BoxSetup {
  std::string name;
  Vector3 position{0.0f};
  Vector3 size{1.0f};
  Motion motion = Motion::Static;
  bool trigger = false;
  int layer = 0;
};

inline GameObject& MakeBox(const BoxSetup& setup) {
  GameObject& object = GameObject::Create(setup.name);
  object.layer(setup.layer);
  object.transform().position(setup.position);
  if (setup.motion != Motion::Static) {
    auto& body = object.AddComponent<Rigidbody>();
    body.isKinematic(setup.motion == Motion::Kinematic);
  }
  auto& box = object.AddComponent<BoxCollider>();
  box.size(setup.size);
  box.isTrigger(setup.trigger);
  return object;
}

// A static floor 40 × 1 × 40 whose top is at y = 0.
inline GameObject& MakeFloor(int layer = 0) {
  return MakeBox({.name = "Floor", .position = {0, -0.5f, 0}, .size = {40, 1, 40}, .layer = layer});
}

}  // namespace engine::testing
