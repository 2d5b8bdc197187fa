/*
 * Moves the object by computing its place afresh on each update: the centre stored at the first
 * enable plus a sine offset on the chosen axis. The spin is separate and adds a little rotation
 * per frame.
 */
#include "game/presentation/Floater.h"

#include <utility>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeBuilder.h"
#include "game/presentation/SimpleMath.h"

namespace game {

void Floater::OnEnable() {
  if (std::exchange(enabledBefore_, true)) return;
  // Kept in local space, so the bob goes along with a moving parent.
  posOffset = transform().localPosition();
}

void Floater::Update() {
  // Scaled by the frame's duration: at 15 degrees per second a full turn takes 24 seconds at any
  // frame rate.
  if (rotateObject) transform().Rotate({0.0f, 0.0f, engine::Time::deltaTime() * degreesPerSecond});
  if (!moveObject) return;
  // Starting from the centre keeps the offsets from adding up.
  tempPos = posOffset;
  // Sampled on the fixed-step clock, so the bob moves in physics steps, not with each frame.
  if (const int axis = Utils::AxisIndex(direction); axis >= 0)
    tempPos[axis] += Utils::SimpleMath::Sin(frequency, amplitude);
  transform().localPosition(tempPos);
}

void Floater::Reflect(engine::TypeBuilder<Floater>& type) {
  type.Field("degreesPerSecond", &Floater::degreesPerSecond)
      .Field("amplitude", &Floater::amplitude)
      .Field("frequency", &Floater::frequency)
      .Field("rotateObject", &Floater::rotateObject)
      .Field("moveObject", &Floater::moveObject)
      .Field("direction", &Floater::direction);
}

namespace {

const engine::EnumRegistration<Floater::Direction> directionRegistration{
    "Floater.Direction",
    {{"X", Floater::Direction::X}, {"Y", Floater::Direction::Y}, {"Z", Floater::Direction::Z}}};
const engine::ComponentRegistration<Floater> registration{"Floater"};

}  // namespace
}  // namespace game
