#include "game/presentation/DynamicResolution.h"

#include "engine/core/Lifetime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/TypeBuilder.h"
#include "engine/render/FrameSettings.h"

namespace game {

void DynamicResolution::Awake() {
  // The main scene is loaded again for every attempt and brings its copy along each time; the
  // one that has lived since the first load keeps the scale it found.
  for (DynamicResolution* other : engine::FindObjectsOfType<DynamicResolution>()) {
    if (other != this && other->creationSerial() < creationSerial()) {
      enabled(false);
      engine::Destroy(gameObject());
      return;
    }
  }
  engine::FrameSettings::vSyncCount(0);
  engine::FrameSettings::targetFrameRate(60);
  MainRes = {static_cast<float>(engine::Screen::width()),
             static_cast<float>(engine::Screen::height())};
  MinFPSS = 1.0f / static_cast<float>(MinFPS);
  MaxFPSS = 1.0f / static_cast<float>(MaxFPS);
  DelayTime = Delay;
  engine::DontDestroyOnLoad(gameObject());
}

void DynamicResolution::Update() {
  const float now = engine::Time::time();
  if (!(now > DelayTime)) return;
  const float dt = engine::Time::deltaTime();
  if (dt > MinFPSS) {
    if (CurScale > MinScale) {
      CurScale -= ScaleStep;
      ApplyScale();
    }
  } else if (CurScale < 1.0f && dt < MaxFPSS) {
    CurScale += ScaleStep;
    ApplyScale();
  }
  DelayTime = now + 0.5f;
}

void DynamicResolution::ApplyScale() const {
  // Each product in single precision, truncated towards zero to whole pixels.
  const float width = CurScale * MainRes.x;
  const float height = CurScale * MainRes.y;
  engine::Screen::RequestRenderResolution(static_cast<int>(width), static_cast<int>(height));
}

void DynamicResolution::Reflect(engine::TypeBuilder<DynamicResolution>& type) {
  type.Field("CurScale", &DynamicResolution::CurScale)
      .Field("MinScale", &DynamicResolution::MinScale)
      .Field("ScaleStep", &DynamicResolution::ScaleStep)
      .Field("MinFPS", &DynamicResolution::MinFPS)
      .Field("MaxFPS", &DynamicResolution::MaxFPS)
      .Field("Delay", &DynamicResolution::Delay);
}

namespace {
const engine::ComponentRegistration<DynamicResolution> registration{"DynamicResolution"};
}  // namespace

}  // namespace game
