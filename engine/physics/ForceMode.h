#pragma once

namespace engine {

// How a push on a body is read: Force and Acceleration act over the next physics step (Force is
// divided by the mass), Impulse and VelocityChange change the velocity at once (Impulse is
// divided by the mass).
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
