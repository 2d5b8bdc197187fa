#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/feedback/FeedbackPlayer.h"

namespace game {

// How both result screens leave the level: `fadeOut` plays, `eventName` is reported with the
// level's id, and `delay` seconds later the level manager saves the next level (`won`) or the
// same one and reloads the scene. The delay runs on real time, because a result often comes in
// slow motion and the fade-out must not stretch with it; it belongs to `screen`.
//
// A screen leaves once: `hasLeft` is the screen's own flag, and a second tap on its button
// before the reload finds it set and does nothing, so the level is neither reported nor
// advanced twice.
void LeaveLevel(engine::Behaviour& screen, bool& hasLeft,
                const engine::Ref<engine::FeedbackPlayer>& fadeOut, const std::string& eventName,
                float delay, bool won);

}  // namespace game
