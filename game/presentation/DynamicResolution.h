#pragma once

#include "engine/core/Behaviour.h"
#include "engine/math/Vector.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Keeps the game near its frame rate on weak phones: at most twice a second of game time it
// looks at the frame's duration and lowers the 3D view's resolution one step when the frame was
// slow, or raises it one step when it was fast. It lives through scene loads, so the scale
// found in one attempt carries over to the next; a copy that arrives with a reloaded scene
// while one already lives removes itself.
class DynamicResolution : public engine::Behaviour {
 public:
  float CurScale = 1.0f;
  float MinScale = 0.5f;
  float ScaleStep = 0.05f;
  int MinFPS = 40;
  int MaxFPS = 55;
  float Delay = 0.0f;  // game time before the first check

  const engine::Vector2& mainRes() const { return MainRes; }
  float minFPSS() const { return MinFPSS; }
  float maxFPSS() const { return MaxFPSS; }
  float delayTime() const { return DelayTime; }

  void Awake() override;
  void Update() override;

  static void Reflect(engine::TypeBuilder<DynamicResolution>& type);

 private:
  void ApplyScale() const;

  engine::Vector2 MainRes{0.0f};
  float MinFPSS = 0.0f;
  float MaxFPSS = 0.0f;
  float DelayTime = 0.0f;
};

}  // namespace game
