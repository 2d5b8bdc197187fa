#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Idle motion for a scene object: bobs along one local axis on a sine wave around where it
// started, and optionally spins about its own z axis. Both stop with the time scale at 0.
class Floater : public engine::Behaviour {
 public:
  enum class Direction { X = 0, Y = 1, Z = 2 };

  float degreesPerSecond = 15.0f;
  float amplitude = 0.5f;
  // The wave is sin(pi * frequency * t): one full wave every 2 / frequency seconds.
  float frequency = 1.0f;
  bool rotateObject = false;
  bool moveObject = false;
  Direction direction = Direction::Y;

  // The first enable fixes the centre of the bobbing.
  void OnEnable() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<Floater>& type);

 private:
  engine::Vector3 posOffset{0.0f};
  engine::Vector3 tempPos{0.0f};
  bool enabledBefore_ = false;
};

}  // namespace game
