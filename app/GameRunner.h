#pragma once

#include "app/Options.h"

namespace korvandel {

// Boots the game from the first scene of the build list and runs its frame loop until the
// requested game time has passed or the player stops it. Returns the process exit status.
int RunGame(const Options& options);

}  // namespace korvandel
