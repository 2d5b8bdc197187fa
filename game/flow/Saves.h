#pragma once

#include <string_view>

#include "game/flow/Singleton.h"

namespace game {

// The keys of everything the game keeps between runs, and the one operation that changes
// money. Every key is 32 letters and digits and always holds the same type.
class Saves : public Singleton<Saves> {
 public:
  static constexpr std::string_view MONEY_SAVEKEY = "77hY4wdNubOvtQ6oY2UciBzPJb8HUbdw";  // float
  static constexpr std::string_view GEMS_SAVEKEY = "bXm35aNNVhS2YWJBK5i4PnjEgP1NRUoV";   // float
  static constexpr std::string_view LEVEL_SAVEKEY = "BgyzHVVtOLPQT7aXnLzKi8lr6qMWkIb3";  // int
  static constexpr std::string_view STAGE_SAVEKEY = "Zxz8J9eQg5EIBcaeG3yvpp2qYQRZJZ0m";  // int
  static constexpr std::string_view SESSION_COUNT_SAVEKEY =
      "jgjhgSDhg123hghdsfdfjhg3HSDHgd1d";  // int
  static constexpr std::string_view VIBRATION_CONTROLL_SAVEKEY =
      "2sAZEQiJrmyaqDMAPtxZGUHL2kIiLzKN";  // bool
  static constexpr std::string_view SOUND_CONTROLL_SAVEKEY =
      "yz5lbBG6TYfYUtqMSYLPzftnQjJHz5ps";  // bool

  // Adds the level reward to the stored money; nothing clamps or rounds the total.
  void SaveMoney(float moneyToAdd);

  static void Reflect(engine::TypeBuilder<Saves>& type);
};

}  // namespace game
