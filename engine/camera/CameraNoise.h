#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

template <typename T>
class TypeBuilder;

// The noise channel of a virtual camera, on the same object: a smooth wobble of the camera's
// position and rotation. The profile gives its size and speed; the amplitude and frequency
// gains scale them at run time, so a shake only raises the gains and an amplitude gain of 0
// keeps the camera exactly on its virtual camera.
class CameraNoise : public Behaviour {
 public:
  float amplitudeGain() const { return amplitudeGain_; }
  void amplitudeGain(float gain) { amplitudeGain_ = gain; }
  float frequencyGain() const { return frequencyGain_; }
  void frequencyGain(float gain) { frequencyGain_ = gain; }

  // In the virtual camera's own axes.
  Vector3 positionOffset() const;
  Quaternion rotationOffset() const;

  void Update() override;

  static void Reflect(TypeBuilder<CameraNoise>& type);

 private:
  // One of six independent smooth signals in [-1, 1]: three for position, three for rotation.
  float Signal(int channel) const;

  float amplitudeGain_ = 1.0f;
  float frequencyGain_ = 1.0f;
  Vector3 positionAmplitude_{0.1f};  // scene units at gain 1
  Vector3 rotationAmplitude_{1.0f};  // degrees at gain 1
  float frequency_ = 5.0f;           // wobbles a second at gain 1
  double phase_ = 0.0;               // wobbles so far, on scaled time
};

}  // namespace engine
