#pragma once

#include <cstdint>

#include "engine/camera/CameraPose.h"
#include "engine/core/Behaviour.h"

namespace engine {

class CameraNoise;
template <typename T>
class TypeBuilder;

// A place for the real camera to be. Of the enabled virtual cameras on active objects the one
// with the highest priority is live, and the camera brain puts the camera there; of equal
// priorities the one enabled last wins.
class VirtualCamera : public Behaviour {
 public:
  int priority() const { return priority_; }
  void priority(int value) { priority_ = value; }
  // The lens's vertical field of view in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void fieldOfView(float degrees) { fieldOfView_ = degrees; }

  // The noise channel on the same object, or null.
  CameraNoise* noise() const;
  // The pose it asks of the camera now, noise included.
  CameraPose State() const;

  void OnEnable() override;
  void OnDisable() override;

  static void Reflect(TypeBuilder<VirtualCamera>& type);

 private:
  int priority_ = 10;
  float fieldOfView_ = 60.0f;
};

}  // namespace engine
