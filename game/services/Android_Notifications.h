#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
template <typename T>
class TypeBuilder;
}

namespace game {

// Brings the player back: when first enabled it registers the game's notification channel and
// schedules two reminders, one and three days ahead, each offering a contract on a villain
// picked at random. Earlier reminders stay, so every new component adds two more.
class Android_Notifications : public engine::Behaviour {
 public:
  // Only the first enable schedules; enabling again adds nothing.
  void OnEnable() override;

  static void Reflect(engine::TypeBuilder<Android_Notifications>& type);

 private:
  void ScheduleNotification(int days);

  std::vector<std::string> villains;
  bool enabledBefore_ = false;
};

}  // namespace game
