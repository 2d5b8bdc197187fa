#pragma once

#include <string>

namespace engine {

// 128 random bits as 32 lower-case hex digits. The generator is seeded from the operating
// system and is not the game's seeded one, so making ids never changes how a seeded run plays.
std::string NewRandomId();

// A random (version 4) UUID in lower case, "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
std::string NewRandomUuid();

}  // namespace engine
