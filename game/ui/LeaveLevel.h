#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "game/ui/UIPanel.h"

namespace game {

// How both result screens leave the level: `fadeOut` plays, `eventName` is reported with the
// level's id, and `delay` seconds later the level manager saves the next level (`won`) or the
// same one and reloads the scene. The delay runs on real time, because a result often comes in
// slow motion and the fade-out must not stretch with it; it belongs to `screen`.
//
// A screen leaves once, and answers that one tap as a whole: from then on none of its buttons
// takes a tap, so a second tap before the reload reaches neither the level's call nor any
// other listener of the button (the ads' count of attempts among them), and no rewarded ad can
// start on a screen that is going away. `hasLeft` is the screen's own flag, for calls that do
// not come through a button.
void LeaveLevel(UIPanel& screen, bool& hasLeft, const engine::Ref<engine::FeedbackPlayer>& fadeOut,
                const std::string& eventName, float delay, bool won);

}  // namespace game
