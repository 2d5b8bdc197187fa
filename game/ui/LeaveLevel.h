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
void LeaveLevel(engine::Behaviour& screen, const engine::Ref<engine::FeedbackPlayer>& fadeOut,
                const std::string& eventName, float delay, bool won);

}  // namespace game
